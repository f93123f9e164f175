// Pictures of the dialogs as the program draws them:
// brix_screenshots <folder>  writes brix.png, brix-about.png,
// brix-joint-info.png and brix-preview.png (the preview window after
// converting the figure example) there. Runs with a private configuration
// folder.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "app/dispatch.h"
#include "app/qt/about_dlg.h"
#include "app/qt/brix_dlg.h"
#include "app/dialogs/control_ids.h"
#include "app/qt/joint_info_dlg.h"
#include "app/qt/preview_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

// True only if the widget came up and its picture was written. A widget that is never exposed
// returns early, with no message and still shown.
bool Save(QWidget& widget, const QString& path) {
  widget.show();
  if (!QTest::qWaitForWindowExposed(&widget)) return false;
  // Handles layout and paint events still waiting, so the picture has the final state.
  QApplication::processEvents();
  // grab() renders the widget itself, so the window frame is not in the picture.
  bool saved = widget.grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
  widget.hide();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the check of argc because QApplication takes the options it knows, such as
  // -platform, out of argc and argv. Only the folder should be left.
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  // Makes the folder itself with any missing parents, and succeeds if it is already there.
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  using namespace brix::gui;
  // Must stand before the first dialog and outlive them all, so that each works with the private
  // configuration.
  test::TempConfigHome config;
  test::TempDir exeDir;
  // The &= below does not short-circuit: after one failure the remaining pictures are still made,
  // and the exit status is 1.
  bool ok = true;
  {
    // The main dialog after converting a small scene, so the log shows a run.
    test::TempDir work;
    std::string scene = work.File("chair.3ds");
    brix::test::WriteBytes(scene, brix::test::SceneBuilder()
                                      .Mesh(brix::test::BoxMesh("Seat", {0, 0, 0}, {4, 4, 1}))
                                      .Mesh(brix::test::BoxMesh("Back", {0, 3, 1}, {4, 4, 5}))
                                      .Build());
    // Declared after the work folder and so destroyed before it.
    CBrixDlg main(QString::fromStdString(exeDir.path()));
    main.show();
    qobject_cast<QLineEdit*>(main.Control(kIdInputPath))->setText(QString::fromStdString(scene));
    qobject_cast<QLineEdit*>(main.Control(kIdOutputDir))->setText(QString::fromStdString(work.path()));
    qobject_cast<QCheckBox*>(main.Control(kIdGenTemplate))->setChecked(true);
    main.OnCreate();
    ok &= Save(main, folder.filePath(QStringLiteral("brix.png")));
  }
  {
    CAboutDlg about;
    ok &= Save(about, folder.filePath(QStringLiteral("brix-about.png")));
  }
  {
    CJointInfoDlg editor;
    // Set before Save() shows the editor. Each line has twelve fields separated by commas.
    editor.text = QStringLiteral(
        "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90\n"
        "lft_uprarm, lft_lowarm, LeftElbow, -, +, +, 0, 150, 0, 0, 0, 0\n");
    ok &= Save(editor, folder.filePath(QStringLiteral("brix-joint-info.png")));
  }
  {
    // The preview window with the parts of the figure example.
    test::TempDir out;
    CBrixDlg main(QString::fromStdString(exeDir.path()));
    main.show();
    qobject_cast<QLineEdit*>(main.Control(kIdInputPath))
        ->setText(QStringLiteral(BRIX_SOURCE_DIR "/examples/figure/figure.3ds"));
    qobject_cast<QLineEdit*>(main.Control(kIdOutputDir))->setText(QString::fromStdString(out.path()));
    qobject_cast<QCheckBox*>(main.Control(kIdGenTemplate))->setChecked(true);
    main.OnCreate();
    // Needs the files of the run just made, so it follows OnCreate().
    main.OnPreview();
    if (PreviewWindow* preview = main.previewWindow()) {
      // A fixed size keeps the picture's dimensions independent of the window's default.
      preview->resize(1040, 700);
      ok &= Save(*preview, folder.filePath(QStringLiteral("brix-preview.png")));
    } else {
      std::fprintf(stderr, "no preview window\n");
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
