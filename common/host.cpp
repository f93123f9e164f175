/*
 * Turns errno values into error boxes on whichever host the caller passes, supplies a host that
 * drops everything, and ties the wait cursor to a scope.
 */
#include "common/host.h"

#include "common/display_text.h"
#include "platform/system.h"

namespace brix {
namespace {

class NullHost final : public Host {
public:
  // The wait cursor calls need no override, as the base class gives them empty bodies.
  void AppendLog(std::string_view) override {}
  void ShowMessage(std::string_view, std::string_view, MessageIcon) override {}
};

}  // namespace

Host& DiscardingHost() {
  static NullHost host;  // holds no state
  return host;
}

std::string SystemErrorText(int errorCode) { return platform::SystemErrorText(errorCode); }

void ShowFileError(Host& host, int errorCode, std::string_view path) {
  if (errorCode == 0) return;
  std::string text = "File: ";
  text.append(DisplayText(path));
  text.append("\nError: ");
  text.append(SystemErrorText(errorCode));
  // Cuts from the end, so an overlong path costs the error text first.
  if (text.size() > 2047) text.resize(2047);
  host.ShowMessage("File Error", text, MessageIcon::Error);
}

WaitCursor::WaitCursor(Host& host) : host_(host) { host_.BeginWaitCursor(); }
WaitCursor::~WaitCursor() { host_.EndWaitCursor(); }

}  // namespace brix
