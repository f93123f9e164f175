#include "app/qt/log_pane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace brix::gui {
namespace {

// Painting in a run may take a twentieth of its time, and this much at its start
// (so that the first lines of a short run are painted each as it comes).
constexpr auto kPaintAllowance = std::chrono::milliseconds(50);
constexpr int kPaintShare = 20;

// Line ends are "\r\n"; the pane breaks lines at "\n" and shows no "\r".
QString Displayed(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.remove(u'\r');
  return shown;
}

}  // namespace

LogPane::LogPane(QPlainTextEdit* edit, const LogField& log) : edit_(edit), log_(log) {
  // Nothing is ever undone in a read-only log: no undo history to keep.
  edit_->document()->setUndoRedoEnabled(false);
}

void LogPane::Show(LogField::Change change) {
  switch (change) {
    case LogField::Change::None: break;
    case LogField::Change::Grew:
      if (!inRun_) UpdateEdit();
      break;
    case LogField::Change::Replaced:
      edit_->setPlainText(Displayed(log_.text()));
      inEdit_ = log_.text().size();
      break;
  }
}

void LogPane::UpdateEdit() {
  if (inEdit_ == log_.text().size()) return;
  QTextCursor end(edit_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(Displayed(std::string_view(log_.text()).substr(inEdit_)));
  inEdit_ = log_.text().size();
}

void LogPane::ScrollAndPaint() {
  UpdateEdit();
  QScrollBar* bar = edit_->verticalScrollBar();
  bar->setValue(bar->maximum());
  if (edit_->isVisible()) edit_->repaint();
  scrollOwed_ = false;
}

void LogPane::ScrollToEnd() {
  if (!inRun_) {
    ScrollAndPaint();
    return;
  }
  const Clock::time_point start = Clock::now();
  if (painting_ > kPaintAllowance + (start - runStart_) / kPaintShare) {
    scrollOwed_ = true;
    return;
  }
  ScrollAndPaint();
  painting_ += Clock::now() - start;
}

void LogPane::BeginRun() {
  inRun_ = true;
  runStart_ = Clock::now();
  painting_ = {};
}

void LogPane::EndRun() {
  inRun_ = false;
  if (scrollOwed_ || inEdit_ != log_.text().size()) ScrollAndPaint();
}

void LogPane::CatchUp() {
  if (scrollOwed_ || inEdit_ != log_.text().size()) ScrollAndPaint();
}

}  // namespace brix::gui
