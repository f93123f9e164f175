// The host interface: the only way a run reaches the user. The dialog
// hands its runs a Qt host, brix-convert a console host, tests a recording
// host (in the run's context, common/run_context.h).
#pragma once

#include <string>
#include <string_view>

namespace brix {

enum class MessageIcon { None, Information, Warning, Error };

class Host {
public:
  virtual ~Host() = default;
  // Appends a finished log text (callers end lines with "\r\n").
  virtual void AppendLog(std::string_view text) = 0;
  // A modal message box with a single OK button.
  virtual void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
  // Wait cursor on and off; nested calls are counted by WaitCursor.
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
};

// A host that discards everything: for work that reports to nobody.
Host& DiscardingHost();

// Reports a failed file operation: "File: %s\nError: %s" with the path and the
// system's text for the error, caption "File Error", error icon. Does nothing
// when errorCode is 0 (no file error).
void ShowFileError(Host& host, int errorCode, std::string_view path);

// The system's text for an errno value (empty when it has none).
std::string SystemErrorText(int errorCode);

// Shows the wait cursor from construction to destruction, on every path.
class WaitCursor {
public:
  explicit WaitCursor(Host& host);
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

private:
  Host& host_;
};

}  // namespace brix
