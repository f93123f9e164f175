// brix: the dialog program.
#include <QApplication>
#include <clocale>
#include <string>
#include <vector>

#include "app/dialogs/main_dialog_start.h"
#include "app/qt/brix_app.h"
#include "app/qt/command_line.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  if (const std::optional<int> answered = brix::gui::AnswerInfoOption(argc, argv)) return *answered;
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("brix"));
  QApplication::setOrganizationName(QStringLiteral("Tarvel"));
  QApplication::setDesktopFileName(QStringLiteral("brix"));
  // Qt takes the locale from the environment; numbers in output files are
  // written with a full stop whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  // A file that grows past the process's size limit is a write error of
  // its run, reported as such.
  brix::platform::IgnoreFileSizeSignal();
  // Qt has taken its own options out; a scene may be left.
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments()) arguments.push_back(argument.toStdString());
  return brix::gui::CBrixApp().InitInstance(brix::gui::SceneArgument(arguments));
}
