// The log pane of the main dialog and the log field it exchanges with: a
// read-only multi-line EDIT control that shows the log text byte for byte
// ("\r\n" line ends are the control's own). The pane keeps track of how the
// field stands to what it shows: a field that only grew is appended at the
// end (EM_SETSEL there, EM_REPLACESEL), so that a line costs the bytes
// added, not the length of the log. While a run holds the thread the pane
// paints itself, at most every few hundredths of a second.
#pragma once

#include "app/win32/windows_api.h"

#include <chrono>
#include <string>
#include <string_view>

#include "app/dialogs/log_field.h"

namespace brix::win32 {

class LogPane {
public:
  // Attaches to the edit and lifts its length limit.
  void Attach(HWND edit);

  // The log field, handed out for any change: the next exchange compares
  // it with what the pane shows.
  std::string& field() { return log_.field(); }
  // Appends to the field; the next exchange knows that nothing else changed.
  void AppendToField(std::string_view text) { log_.Append(text); }

  // The field takes the text the pane shows.
  void ReadIntoField() { log_.ReadIntoField(); }
  // The pane shows the field, untouched when already shown; a field that
  // only grew is appended to.
  void ShowField();
  // The text the pane shows, byte for byte as it was given.
  const std::string& text() const { return log_.text(); }

  // Scrolls to the last line; in a run, paints it when the last paint is a
  // while ago.
  void ScrollToEnd();
  void BeginRun() { inRun_ = true; }
  // Paints the pane with its last line in view.
  void EndRun();
  // Brings the pane up to date on the screen (before a box covers it).
  void CatchUp() {
    ScrollToEnd();
    Paint();
  }

private:
  void Paint();

  HWND edit_ = nullptr;
  gui::LogField log_;
  std::size_t inEdit_ = 0;  // bytes of the shown text the edit holds
  bool inRun_ = false;
  std::chrono::steady_clock::time_point lastPaint_{};
};

}  // namespace brix::win32
