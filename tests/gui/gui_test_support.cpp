/*
 * Gives the widget tests control over what would otherwise need a user or touch the real settings.
 * Choosers answer from a field and log each request, while modal dialogs are reached through
 * timers. A timer has to be armed before the command that opens the dialog, because it fires in
 * the nested event loop that exec() runs while the test's own call is still blocked.
 */
#include "tests/gui/gui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace brix::gui::test {

TempConfigHome::TempConfigHome() {
  // previous_ stays empty when the variable was unset, which is not the same as set to nothing, so
  // the destructor can restore either state.
  if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) previous_ = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.path()));
}

TempConfigHome::~TempConfigHome() {
  if (previous_) qputenv("XDG_CONFIG_HOME", *previous_);
  else qunsetenv("XDG_CONFIG_HOME");
}

bool TempConfigHome::HoldsAnyFile() const {
  QDirIterator files(QString::fromStdString(dir_.path()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  return files.hasNext();
}

std::optional<QString> FakeChooser::ChooseFile(QWidget*, const QString& title, const QString& start,
                                               const QString& filter) {
  calls.push_back({title, start, filter});
  return answer;
}

std::optional<QString> FakeChooser::ChooseFolder(QWidget*, const QString& title, const QString& start) {
  calls.push_back({title, start, {}});
  return answer;
}

namespace {

constexpr int kPollLimit = 5000;  // tries 1 ms apart

// Every retry arms a new timer, and sharing the action keeps one callable with one set of captured
// state.
void PollForModal(std::shared_ptr<std::function<void(QDialog&)>> action, int triesLeft) {
  if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    (*action)(*dialog);
    return;
  }
  if (triesLeft == 0) {
    qWarning("no modal dialog opened");
    return;
  }
  QTimer::singleShot(1, [action, triesLeft] { PollForModal(action, triesLeft - 1); });
}

}  // namespace

void OnNextModal(std::function<void(QDialog&)> action) {
  auto shared = std::make_shared<std::function<void(QDialog&)>>(std::move(action));
  QTimer::singleShot(0, [shared] { PollForModal(shared, kPollLimit); });
}

MessageBoxAnswerer::MessageBoxAnswerer() {
  auto* timer = new QTimer(this);
  timer->setInterval(1);
  connect(timer, &QTimer::timeout, this, &MessageBoxAnswerer::Poll);
  timer->start();
}

void MessageBoxAnswerer::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  // The box is recorded before onBox runs, so the callback already finds it at the back of boxes.
  boxes.push_back({box->windowTitle(), box->text(), static_cast<int>(box->icon())});
  if (onBox) onBox(*box);
  box->accept();
}

}  // namespace brix::gui::test
