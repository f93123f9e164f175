// The dialog at work without a display, for bench/dialog_log.sh: the real
// main dialog on Qt's offscreen platform either converts one scene through
// "Create!" (SRF files and the template UNI, as brix-convert --srf --uni) or
// takes a number of log lines, and prints the seconds that took.
// Usage: dialog_run SCENE OUTDIR
//        dialog_run --lines N
// Settings go where XDG_CONFIG_HOME points: the script gives it a directory
// of its own.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/qt/brix_dlg.h"
#include "app/dialogs/control_ids.h"
#include "common/host.h"

namespace {

using namespace brix::gui;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void SetText(CBrixDlg& dialog, int id, const std::string& text) {
  qobject_cast<QLineEdit*>(dialog.Control(id))->setText(QString::fromStdString(text));
}

void SetChecked(CBrixDlg& dialog, int id, bool checked) {
  qobject_cast<QCheckBox*>(dialog.Control(id))->setChecked(checked);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dialog_run SCENE OUTDIR | dialog_run --lines N\n");
    return 2;
  }
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const std::string first = argv[1], second = argv[2];
  CBrixDlg dialog;
  // Log lines on their own are taken by the hidden dialog: what they cost
  // without painting. A run is watched in the window.
  if (first != "--lines") dialog.show();
  QApplication::processEvents();

  const Clock::time_point start = Clock::now();
  if (first == "--lines") {
    const long lines = std::strtol(second.c_str(), nullptr, 10);
    for (long i = 0; i < lines; ++i) dialog.host().AppendLog("Writing part" + std::to_string(i) + ".SRF\r\n");
    std::printf("%ld lines: %.3f s, log of %zu bytes\n", lines, SecondsSince(start), dialog.logText().size());
    return 0;
  }
  SetText(dialog, kIdInputPath, first);
  SetText(dialog, kIdOutputDir, second);
  // No name prefix, as brix-convert without --prefix.
  SetText(dialog, kIdNamePrefix, "");
  SetChecked(dialog, kIdGenSrf, true);
  SetChecked(dialog, kIdGenTemplate, true);
  SetChecked(dialog, kIdUseJointInfo, false);
  dialog.OnCreate();
  std::printf("Create!: %.3f s, log of %zu bytes\n", SecondsSince(start), dialog.logText().size());
  return dialog.logText().find(">>Import & creation successful") == std::string::npos ? 1 : 0;
}
