#include "common/host.h"

#include <cstring>

#include "common/display_text.h"

namespace brix {
namespace {

class NullHost final : public Host {
public:
  void AppendLog(std::string_view) override {}
  void ShowMessage(std::string_view, std::string_view, MessageIcon) override {}
};

}  // namespace

Host& DiscardingHost() {
  static NullHost host;  // holds no state
  return host;
}

std::string SystemErrorText(int errorCode) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  // The system has no text for a code it does not know ("Unknown error N"
  // is made up on the spot): then the text is empty.
  if (!strerrorname_np(errorCode)) return {};
#endif
  // strerror_r in its GNU or XSI form, whichever the C library provides.
  char buffer[512] = {};
  auto pick = [&](auto result) -> const char* {
    if constexpr (std::is_same_v<decltype(result), char*>) {
      return result;
    } else {
      return result == 0 ? buffer : "";
    }
  };
  std::string text = pick(strerror_r(errorCode, buffer, sizeof buffer));
  if (text.size() > 512) text.resize(512);
  return text;
}

void ShowFileError(Host& host, int errorCode, std::string_view path) {
  if (errorCode == 0) return;
  std::string text = "File: ";
  text.append(DisplayText(path));
  text.append("\nError: ");
  text.append(SystemErrorText(errorCode));
  if (text.size() > 2047) text.resize(2047);
  host.ShowMessage("File Error", text, MessageIcon::Error);
}

WaitCursor::WaitCursor(Host& host) : host_(host) { host_.BeginWaitCursor(); }
WaitCursor::~WaitCursor() { host_.EndWaitCursor(); }

}  // namespace brix
