/*
 * Shows log lines, message boxes and the wait cursor through Qt for code that knows only Host. The
 * cursor calls push and pop one application-wide stack, so each BeginWaitCursor needs its
 * EndWaitCursor. A message box pushes its own arrow on top while it is open.
 */
#include "app/qt/qt_host.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "app/dispatch.h"

namespace brix::gui {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QString FromBytes(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void QtHost::AppendLog(std::string_view text) { AppendLogToDialog(dialog_, text); }

void QtHost::ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
  if (beforeBox_) beforeBox_();
  QMessageBox box(BoxIcon(icon), FromBytes(caption), FromBytes(text), QMessageBox::Ok, window_);
  // Left to itself Qt guesses the format and could take angle brackets in a message for markup.
  box.setTextFormat(Qt::PlainText);
  // The user answers the box with the normal pointer, even in a run.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  QApplication::restoreOverrideCursor();
}

void QtHost::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtHost::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace brix::gui
