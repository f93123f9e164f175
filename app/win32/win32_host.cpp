/*
 * Passes log lines to the dialog, shows UTF-8 messages as modal boxes, and counts nested waits so
 * that a box can lend the user the arrow and then bring the wait pointer back.
 */
#include "app/win32/win32_host.h"

#include "app/dispatch.h"
#include "app/win32/win32_text.h"

namespace brix::win32 {
namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::None: break;
  }
  return 0;
}

}  // namespace

void ShowMessageBox(HWND owner, std::string_view caption, std::string_view text, MessageIcon icon) {
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | IconStyle(icon));
}

void Win32Host::AppendLog(std::string_view text) { AppendLogToDialog(dialog_, text); }

void Win32Host::ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
  if (beforeBox_) beforeBox_();
  // The user answers the box with the normal pointer, even in a run.
  if (waiting()) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  showBox(window_ ? window_() : nullptr, caption, text, icon);
  if (waiting()) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Win32Host::BeginWaitCursor() {
  // Only the step from 0 to 1 sets the pointer; two nested begins need two ends before the arrow
  // returns.
  if (waiting_++ == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Win32Host::EndWaitCursor() {
  // An end without a begin leaves the count at 0, so the next begin still takes effect.
  if (waiting_ > 0 && --waiting_ == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace brix::win32
