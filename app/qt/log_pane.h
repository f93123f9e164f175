// The log pane of the main dialog: a read-only multi-line edit that shows a
// byte-exact log text ("\r\n" line ends) as lines. While a run works the
// log only grows, one line at a time, and each line is a read, an append
// and a write of the dialog's fields and a scroll to the end: the log field
// knows how it stands to what the pane shows, and while a run holds the
// thread the pane hands the edit new lines only as often as it paints, so
// that a line costs the bytes appended, not the length of the log, and a
// long log does not spend the run in painting.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "app/dialogs/log_field.h"

class QPlainTextEdit;

namespace brix::gui {

class LogPane {
public:
  // The pane of edit shows log, which outlives it.
  LogPane(QPlainTextEdit* edit, const LogField& log);

  // The pane shows the log's text, which changed so: left untouched when it
  // was shown already; a text that only grew is appended to.
  void Show(LogField::Change change);

  // The text the pane shows, byte for byte as it was given.
  const std::string& text() const { return log_.text(); }
  // Scrolls to the last line and paints the pane at once, also while the
  // program is busy and not handling events. In a run, painting takes at
  // most a twentieth of the run's time after its first moments: a scroll that
  // comes sooner is left to the next one.
  void ScrollToEnd();

  // A run holds the thread from BeginRun to EndRun: nothing but the pane's
  // own paints shows the edit meanwhile. EndRun leaves the edit showing the
  // whole text with its last line in view.
  void BeginRun();
  void EndRun();
  // Brings the edit up to date with the text, its last line in view and
  // painted (before a message box covers the dialog in a run).
  void CatchUp();

private:
  using Clock = std::chrono::steady_clock;
  // Hands the edit the part of the text it does not hold yet.
  void UpdateEdit();
  void ScrollAndPaint();

  QPlainTextEdit* edit_;
  const LogField& log_;
  // How many bytes of the shown text the edit holds.
  std::size_t inEdit_ = 0;
  bool inRun_ = false;
  bool scrollOwed_ = false;
  Clock::time_point runStart_;
  Clock::duration painting_{};  // the run's paints so far
};

}  // namespace brix::gui
