// The host of the Windows dialog program: log lines go to the main dialog's
// log, messages are MessageBoxW boxes owned by the dialog, the wait cursor
// is the system's. Tests put a recorder in place of the box (showBox), so
// that no test waits on a modal box.
#pragma once

#include "app/win32/windows_api.h"

#include <functional>
#include <string>
#include <string_view>

#include "common/host.h"

namespace brix {
class DispatchDialog;
}

namespace brix::win32 {

// MessageBoxW with the caption, the text and the icon's MB_ICON* style.
void ShowMessageBox(HWND owner, std::string_view caption, std::string_view text, MessageIcon icon);

class Win32Host final : public Host {
public:
  // dialog receives the log; boxes are owned by window(). beforeBox, when
  // given, runs before each box is shown (the log brought up to date).
  Win32Host(DispatchDialog& dialog, std::function<HWND()> window, std::function<void()> beforeBox = {})
      : dialog_(dialog), window_(std::move(window)), beforeBox_(std::move(beforeBox)) {}

  void AppendLog(std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  // True while a wait cursor is on.
  bool waiting() const { return waiting_ > 0; }

  // What shows a box: ShowMessageBox unless a test set another.
  std::function<void(HWND owner, std::string_view caption, std::string_view text, MessageIcon icon)> showBox =
      ShowMessageBox;

private:
  DispatchDialog& dialog_;
  std::function<HWND()> window_;
  std::function<void()> beforeBox_;
  int waiting_ = 0;
};

}  // namespace brix::win32
