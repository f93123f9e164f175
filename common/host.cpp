#include "common/host.h"

#include "common/display_text.h"
#include "platform/system.h"

namespace brix {
namespace {

class NullHost final : public Host {
public:
  void AppendLog(std::string_view) override {}
  void ShowMessage(std::string_view, std::string_view, MessageIcon) override {}
};

NullHost nullHost;
thread_local Host* currentHost = nullptr;

}  // namespace

Host& CurrentHost() { return currentHost ? *currentHost : nullHost; }

ScopedHost::ScopedHost(Host& host) : previous_(currentHost) { currentHost = &host; }
ScopedHost::~ScopedHost() { currentHost = previous_; }

void AppendLog(std::string_view text) { CurrentHost().AppendLog(text); }

void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
  CurrentHost().ShowMessage(caption, text, icon);
}

std::string SystemErrorText(int errorCode) { return platform::SystemErrorText(errorCode); }

void ShowFileError(int errorCode, std::string_view path) {
  if (errorCode == 0) return;
  std::string text = "File: ";
  text.append(DisplayText(path));
  text.append("\nError: ");
  text.append(SystemErrorText(errorCode));
  if (text.size() > 2047) text.resize(2047);
  ShowMessage("File Error", text, MessageIcon::Error);
}

WaitCursor::WaitCursor() : host_(CurrentHost()) { host_.BeginWaitCursor(); }
WaitCursor::~WaitCursor() { host_.EndWaitCursor(); }

}  // namespace brix
