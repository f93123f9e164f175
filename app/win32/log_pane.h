// The log pane of the main dialog: a read-only multi-line EDIT control that
// shows the log text byte for byte ("\r\n" line ends are the control's
// own). The log field knows how it stands to what the pane shows: one that
// only grew is appended at the end (EM_SETSEL there, EM_REPLACESEL), so
// that a line costs the bytes added, not the length of the log. While a run
// holds the thread the pane paints itself, at most every few hundredths of
// a second.
#pragma once

#include "app/win32/windows_api.h"

#include <chrono>
#include <string>
#include <string_view>

#include "app/dialogs/log_field.h"

namespace brix::win32 {

class LogPane {
public:
  // The pane shows log, which outlives it.
  explicit LogPane(const gui::LogField& log) : log_(log) {}

  // Attaches to the edit and lifts its length limit.
  void Attach(HWND edit);

  // The pane shows the log's text, which changed so: untouched when it was
  // shown already; a text that only grew is appended to.
  void Show(gui::LogField::Change change);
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
  const gui::LogField& log_;
  std::size_t inEdit_ = 0;  // bytes of the shown text the edit holds
  bool inRun_ = false;
  std::chrono::steady_clock::time_point lastPaint_{};
};

}  // namespace brix::win32
