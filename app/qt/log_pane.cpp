#include "app/qt/log_pane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <string_view>

namespace brix::gui {
namespace {

// Line ends are "\r\n"; the pane breaks lines at "\n" and shows no "\r".
QString Displayed(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.remove(u'\r');
  return shown;
}

}  // namespace

void LogPane::SetText(const std::string& text) {
  if (text == text_) return;
  if (text.size() > text_.size() && text.compare(0, text_.size(), text_) == 0) {
    QTextCursor end(edit_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(Displayed(std::string_view(text).substr(text_.size())));
  } else {
    edit_->setPlainText(Displayed(text));
  }
  text_ = text;
}

void LogPane::ScrollToEnd() {
  QScrollBar* bar = edit_->verticalScrollBar();
  bar->setValue(bar->maximum());
  if (edit_->isVisible()) edit_->repaint();
}

}  // namespace brix::gui
