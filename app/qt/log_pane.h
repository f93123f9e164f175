// The log pane of the main dialog: a read-only multi-line edit that shows a
// byte-exact log text ("\r\n" line ends) as lines.
#pragma once

#include <string>

class QPlainTextEdit;

namespace brix::gui {

class LogPane {
public:
  explicit LogPane(QPlainTextEdit* edit) : edit_(edit) {}

  // The text the pane shows, byte for byte as it was given.
  const std::string& text() const { return text_; }
  // Shows text. Left untouched when it is already shown; a text that only
  // grew is appended to, so the pane keeps up with long logs.
  void SetText(const std::string& text);
  // Scrolls to the last line and paints the pane at once, also while the
  // program is busy and not handling events.
  void ScrollToEnd();

private:
  QPlainTextEdit* edit_;
  std::string text_;
};

}  // namespace brix::gui
