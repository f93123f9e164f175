// The main dialog driven through its real widgets: start-up, settings across
// starts, the name prefix, "Create!", the About box and how the dialog ends.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/qt/about_dlg.h"
#include "app/qt/brix_dlg.h"
#include "app/qt/browse_edit.h"
#include "app/dialogs/control_ids.h"
#include "scene/assimp/assimp_scene.h"
#include "tests/gui/gui_test_support.h"

namespace brix::gui::test {
namespace {

using brix::test::BoxMesh;
using brix::test::FileExists;
using brix::test::SceneBuilder;
using brix::test::WriteBytes;

QPlainTextEdit* Log(Dialog& dialog) { return qobject_cast<QPlainTextEdit*>(dialog.Control(kIdLog)); }

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// on. The tests count ">>", which starts the closing line of a run, to learn how many runs have
// finished.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The mesh name matters to callers: the name of an SRF file is the prefix followed by the mesh
// name.
std::string OneBoxScene(const TempDir& dir, const std::string& name) {
  std::string path = dir.File(name);
  WriteBytes(path, SceneBuilder().Mesh(BoxMesh("Body", {0, 0, 0}, {1, 2, 3})).Build());
  return path;
}

}  // namespace

// The tests set fields through the real widgets, press Create! or send keys, and then read the
// log, the files and the boxes that opened. Runs and message boxes happen inside the click, so
// helpers that answer a box must exist before it. The three directories are the only state shared
// between a test's helpers, and they are renewed for each test, so a second Start() within one
// test sees the settings the first one stored.
class MainDialogTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<TempConfigHome> config_;
  std::unique_ptr<TempDir> exeDir_;
  std::unique_ptr<TempDir> work_;

  std::unique_ptr<CBrixDlg> Start() {
    auto dialog = std::make_unique<CBrixDlg>(QString::fromStdString(exeDir_->path()));
    dialog->show();
    dialog->activateWindow();
    // Keys and focus need an active window. Failing to get one is only a warning here, so look for
    // it first when a focus check fails.
    if (!QTest::qWaitForWindowActive(dialog.get())) qWarning("dialog not active");
    return dialog;
  }

private Q_SLOTS:
  void init() {
    // Must be in place before Start(), since the dialog reads its settings as it is built.
    config_ = std::make_unique<TempConfigHome>();
    exeDir_ = std::make_unique<TempDir>();
    work_ = std::make_unique<TempDir>();
  }

  void cleanup() {
    work_.reset();
    exeDir_.reset();
    config_.reset();
  }

  void firstStartShowsTheDefaults() {
    auto dialog = Start();
    QCOMPARE(Edit(*dialog, kIdInputPath)->text(), QString());
    QCOMPARE(Edit(*dialog, kIdOutputDir)->text(), QString());
    QCOMPARE(Edit(*dialog, kIdNamePrefix)->text(), QString());
    QCOMPARE(Edit(*dialog, kIdSoulClass)->text(), QStringLiteral("SoulFurniture"));
    QVERIFY(Box(*dialog, kIdGenSrf)->isChecked());
    for (int id : {kIdGenTemplate, kIdUseJointInfo, kIdMuscleMode, kIdGenFurn, kIdGenBldg}) {
      QVERIFY2(!Box(*dialog, id)->isChecked(), qPrintable(QString::number(id)));
    }
    QCOMPARE(dialog->logText(), std::string("Ready\r\n"));
    // The log keeps "\r\n" while the widget shows "\n", so the two are compared with different
    // texts.
    QCOMPARE(Log(*dialog)->toPlainText(), QStringLiteral("Ready\n"));
    QCOMPARE(dialog->fileBrowse().StartingPoint(), QString());
    QCOMPARE(dialog->jointInfoPath(), exeDir_->File("JointInfo.txt"));
    QVERIFY(dialog->jointDescs().empty());
    QCOMPARE(dialog->focusWidget(), dialog->Control(kIdInputPath));
    // Starting reads the settings and stores none.
    QVERIFY(!config_->HoldsAnyFile());
    // The dialog's host is the log sink of its runs.
    dialog->host().AppendLog("More\r\n");
    QCOMPARE(dialog->logText(), std::string("Ready\r\nMore\r\n"));
  }

  void settingsAreRememberedAcrossStarts() {
    std::string scene = OneBoxScene(*work_, "figure.3ds");
    {
      auto dialog = Start();
      Edit(*dialog, kIdInputPath)->setText(QString::fromStdString(scene));
      Edit(*dialog, kIdOutputDir)->setText(QString::fromStdString(work_->path()));
      Box(*dialog, kIdGenSrf)->setChecked(false);
      Box(*dialog, kIdGenTemplate)->setChecked(true);
      Box(*dialog, kIdUseJointInfo)->setChecked(true);
      Box(*dialog, kIdGenBldg)->setChecked(true);
      Box(*dialog, kIdMuscleMode)->setChecked(true);
      Edit(*dialog, kIdSoulClass)->setText(QStringLiteral("SoulChair"));
      // Without it a message box would wait for a user and the click below would never return.
      MessageBoxAnswerer answerer;
      // Pressing Create! is what stores the settings; ending the dialog does not. Whether the run
      // succeeds is of no interest here, only that it finished, which the single ">>" shows.
      QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
      QCOMPARE(Count(dialog->logText(), ">>"), std::size_t(1));
    }
    // The first dialog was destroyed with its block, so what this one shows can only come from the
    // settings.
    auto dialog = Start();
    // The file field starts empty; its chooser opens at the last file.
    QCOMPARE(Edit(*dialog, kIdInputPath)->text(), QString());
    QCOMPARE(dialog->fileBrowse().StartingPoint(), QString::fromStdString(scene));
    QCOMPARE(Edit(*dialog, kIdOutputDir)->text(), QString::fromStdString(work_->path()));
    QVERIFY(!Box(*dialog, kIdGenSrf)->isChecked());
    QVERIFY(Box(*dialog, kIdGenTemplate)->isChecked());
    QVERIFY(Box(*dialog, kIdUseJointInfo)->isChecked());
    QVERIFY(!Box(*dialog, kIdGenFurn)->isChecked());
    QVERIFY(Box(*dialog, kIdGenBldg)->isChecked());
    // Muscle Mode and the soul class are never taken from the settings.
    QVERIFY(!Box(*dialog, kIdMuscleMode)->isChecked());
    QCOMPARE(Edit(*dialog, kIdSoulClass)->text(), QStringLiteral("SoulFurniture"));
    QCOMPARE(Edit(*dialog, kIdNamePrefix)->text(), QString());
  }

  void fileChooserKeepsTheStartingFileOfTheStart() {
    std::string first = OneBoxScene(*work_, "first.3ds");
    std::string second = OneBoxScene(*work_, "second.3ds");
    {
      auto dialog = Start();
      Edit(*dialog, kIdInputPath)->setText(QString::fromStdString(first));
      MessageBoxAnswerer answerer;
      QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
    }
    auto dialog = Start();
    FakeChooser chooser;
    ScopedPathChooser scoped(chooser);
    chooser.answer = QString::fromStdString(second);
    // Clicked twice on purpose: after the first click the field holds the second scene, and the
    // next call must still start at the first.
    QTest::mouseClick(dialog->fileBrowse().button(), Qt::LeftButton);
    QTest::mouseClick(dialog->fileBrowse().button(), Qt::LeftButton);
    QCOMPARE(chooser.calls.size(), std::size_t(2));
    // Whatever was chosen since, it opens where the settings said at start.
    QCOMPARE(chooser.calls[1].start, QString::fromStdString(first));
    QCOMPARE(chooser.calls[0].title, QStringLiteral("Select File"));
    // The list depends on whether the build reads scenes through Assimp: FBX and Collada are
    // offered only then, both in the combined entry and as entries of their own.
    QCOMPARE(chooser.calls[0].filter,
             AssimpScenesRead()
                 ? QStringLiteral("Scenes (*.3ds *.gltf *.glb *.obj *.fbx *.dae);;3DS files (*.3ds);;"
                                  "glTF files (*.gltf *.glb);;OBJ files (*.obj);;FBX files (*.fbx);;"
                                  "Collada files (*.dae);;All Files (*)")
                 : QStringLiteral("Scenes (*.3ds *.gltf *.glb *.obj);;3DS files (*.3ds);;glTF files (*.gltf *.glb);;"
                                  "OBJ files (*.obj);;All Files (*)"));
  }

  void logKeepsGrowingWithItsLastLineInView() {
    auto dialog = Start();
    std::string expected = "Ready\r\n";
    // Enough lines to overflow the view; otherwise the scroll bar would have no range and the
    // check for the last line would prove nothing.
    for (int i = 0; i < 200; ++i) {
      std::string line = "Line " + std::to_string(i) + "\r\n";
      dialog->host().AppendLog(line);
      expected += line;
    }
    // Appending nothing must neither add a line nor move the view.
    dialog->host().AppendLog("");
    QCOMPARE(dialog->logText(), expected);
    QScrollBar* bar = Log(*dialog)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(Log(*dialog)->toPlainText().endsWith(QStringLiteral("Line 199\n")));
    QVERIFY(!Log(*dialog)->toPlainText().contains(u'\r'));
  }

  void namePrefixFollowsTypingAndTheChooser() {
    auto dialog = Start();
    QLineEdit* input = Edit(*dialog, kIdInputPath);
    QTest::keyClicks(input, QStringLiteral("/m/desk.3ds"));
    QCOMPARE(Edit(*dialog, kIdNamePrefix)->text(), QStringLiteral("desk"));
    // A prefix typed by hand is replaced with the next change of the file.
    Edit(*dialog, kIdNamePrefix)->setText(QStringLiteral("mine"));
    // Leaves "/m/desk.3d", whose name without the extension is still "desk". The prefix is
    // therefore computed again although its value is the same as before, and "mine" is lost.
    QTest::keyClick(input, Qt::Key_Backspace);
    QCOMPARE(Edit(*dialog, kIdNamePrefix)->text(), QStringLiteral("desk"));

    std::string scene = OneBoxScene(*work_, "chair.3ds");
    FakeChooser chooser;
    ScopedPathChooser scoped(chooser);
    chooser.answer = QString::fromStdString(scene);
    QTest::mouseClick(dialog->fileBrowse().button(), Qt::LeftButton);
    QCOMPARE(input->text(), QString::fromStdString(scene));
    QCOMPARE(Edit(*dialog, kIdNamePrefix)->text(), QStringLiteral("chair"));
    // Cancel leaves the field alone.
    chooser.answer.reset();
    QTest::mouseClick(dialog->fileBrowse().button(), Qt::LeftButton);
    QCOMPARE(input->text(), QString::fromStdString(scene));
  }

  void createConvertsTheSceneAndLogsEachLine() {
    std::string scene = OneBoxScene(*work_, "chair.3ds");
    auto dialog = Start();
    Edit(*dialog, kIdInputPath)->setText(QString::fromStdString(scene));
    Edit(*dialog, kIdOutputDir)->setText(QString::fromStdString(work_->path()));
    Box(*dialog, kIdGenTemplate)->setChecked(true);

    // Each line is painted as it arrives, while the run holds the thread.
    struct PaintWatch : QObject {
      std::vector<QString> shown;
      QPlainTextEdit* log = nullptr;
      bool eventFilter(QObject*, QEvent* event) override {
        // An event filter runs before the widget handles the event, so this notes the text that is
        // about to be painted. Returning false lets the painting go ahead.
        if (event->type() == QEvent::Paint) shown.push_back(log->toPlainText());
        return false;
      }
    } watch;
    watch.log = Log(*dialog);
    // A QPlainTextEdit paints on its viewport, so a filter on the edit itself would miss these
    // events.
    watch.log->viewport()->installEventFilter(&watch);

    MessageBoxAnswerer answerer;
    QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
    // Removed before the checks, so that the recorded paints are those of the run.
    watch.log->viewport()->removeEventFilter(&watch);

    const std::string& log = dialog->logText();
    // The message is built even when the check passes, and boxes[0] does not exist in an empty
    // list, hence the condition inside it.
    QVERIFY2(answerer.boxes.empty(), qPrintable(answerer.boxes.empty() ? QString() : answerer.boxes[0].text));
    QVERIFY(log.starts_with("Ready\r\nReading " + scene + "\r\n"));
    QVERIFY(log.find("Contains 1 meshes\r\n") != std::string::npos);
    QVERIFY(log.find("Writing SRF '") != std::string::npos);
    QVERIFY2(log.ends_with(">>Import & creation successful\r\n"), log.c_str());
    // The prefix was never typed: setting the input path to chair.3ds filled in "chair", and the
    // mesh is called "Body".
    QVERIFY(FileExists(work_->File("chairBody.SRF")));
    QVERIFY(FileExists(work_->File("chair.UNI")));
    QVERIFY(QApplication::overrideCursor() == nullptr);

    bool paintedMidRun = false;
    for (const QString& shown : watch.shown) {
      // A paint at the end would show both texts. One that has the mesh count but no closing line
      // can only have happened while the run was still working.
      if (shown.contains(QStringLiteral("Contains 1 meshes")) && !shown.contains(QStringLiteral(">>")))
        paintedMidRun = true;
    }
    QVERIFY(paintedMidRun);
    // The last line is in view.
    QCOMPARE(watch.log->verticalScrollBar()->value(), watch.log->verticalScrollBar()->maximum());
  }

  void aLongRunShowsItsWholeLogBehindEachBoxAndAtItsEnd() {
    // Many parts logging fast, and a box for each part that cannot be
    // written into a folder that does not exist.
    SceneBuilder scene;
    // Sixty parts side by side, each one unit wide and starting where the last ends. Each has its
    // own SRF file and so its own failure, which is why sixty boxes are expected below.
    for (int i = 0; i < 60; ++i) {
      const float x = float(i);
      scene.Mesh(BoxMesh("Part" + std::to_string(i), {x, 0, 0}, {x + 1, 1, 1}));
    }
    const std::string path = work_->File("parts.3ds");
    WriteBytes(path, scene.Build());
    auto dialog = Start();
    Edit(*dialog, kIdInputPath)->setText(QString::fromStdString(path));
    Edit(*dialog, kIdOutputDir)->setText(QString::fromStdString(work_->File("missing/")));
    QPlainTextEdit* log = Log(*dialog);
    // Compares the widget with the complete log at the moment of the call, after taking out the
    // carriage returns that the widget does not show.
    const auto shownWhole = [&] {
      QString expected = QString::fromStdString(dialog->logText());
      expected.remove(u'\r');
      return log->toPlainText() == expected;
    };

    MessageBoxAnswerer answerer;
    bool wholeBehindEachBox = true;
    // Called while the box is still open. The && keeps a single mismatch from being covered up by
    // a later match.
    answerer.onBox = [&](QDialog&) { wholeBehindEachBox = wholeBehindEachBox && shownWhole(); };
    QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
    QCOMPARE(answerer.boxes.size(), std::size_t(60));
    QVERIFY(wholeBehindEachBox);
    QVERIFY(dialog->logText().ends_with(">>Import or creation FAILED!\r\n"));
    QVERIFY(shownWhole());
    QCOMPARE(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
  }

  void inputDuringARunIsDropped() {
    std::string scene = OneBoxScene(*work_, "chair.3ds");
    auto dialog = Start();
    Edit(*dialog, kIdInputPath)->setText(QString::fromStdString(scene));
    // A folder that does not exist: writing the SRF file fails with a box.
    Edit(*dialog, kIdOutputDir)->setText(QString::fromStdString(work_->File("missing/")));
    QLineEdit* prefix = Edit(*dialog, kIdNamePrefix);

    MessageBoxAnswerer answerer;
    bool runningDuringBox = false;
    // This runs inside the Create! click below, while the run waits for its box, so the events
    // here reach a window that is busy.
    answerer.onBox = [&](QDialog&) {
      runningDuringBox = dialog->running();
      // Clicks and keys meant for the main window while the run waits on
      // its box: delivered now and queued for later.
      QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
      QTest::keyClicks(prefix, QStringLiteral("zz"));
      QPoint centre = Button(*dialog, kIdCreate)->rect().center();
      // Direct clicks are delivered at once, but posted events wait in the queue and could start a
      // second run after the box closes. Both ways have to be covered. The queue takes ownership
      // of the events, so they are not deleted here.
      QCoreApplication::postEvent(
          Button(*dialog, kIdCreate),
          new QMouseEvent(QEvent::MouseButtonPress, centre, Button(*dialog, kIdCreate)->mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      QCoreApplication::postEvent(
          Button(*dialog, kIdCreate),
          new QMouseEvent(QEvent::MouseButtonRelease, centre, Button(*dialog, kIdCreate)->mapToGlobal(centre),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
      QCoreApplication::postEvent(dialog.get(), new QCloseEvent);
    };
    QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
    // Delivers whatever is still queued, so that a click or close that was merely postponed shows
    // up in the checks below.
    QCoreApplication::processEvents();

    QVERIFY(runningDuringBox);
    QVERIFY(!dialog->running());
    QVERIFY(dialog->isVisible());
    QVERIFY(!answerer.boxes.empty());
    QCOMPARE(answerer.boxes[0].caption, QStringLiteral("File Error"));
    QCOMPARE(answerer.boxes[0].icon, int(QMessageBox::Critical));
    // "chairzz" here would mean that the keys got through; a second ">>" would mean the same for a
    // click.
    QCOMPARE(prefix->text(), QStringLiteral("chair"));
    QCOMPARE(Count(dialog->logText(), ">>"), std::size_t(1));
    QVERIFY(dialog->logText().ends_with(">>Import or creation FAILED!\r\n"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Afterwards the window takes commands again.
    answerer.onBox = nullptr;
    QTest::mouseClick(Button(*dialog, kIdCreate), Qt::LeftButton);
    // The log is kept across runs, so the second run brings the count to two.
    QCOMPARE(Count(dialog->logText(), ">>"), std::size_t(2));
  }

  void enterAndEscapeEndTheDialogWithoutStoring_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // The keys and results are cast to int because a row's value must have the very type its
    // column was declared with.
    QTest::newRow("Enter in the file field") << kIdInputPath << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter in the prefix field") << kIdNamePrefix << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Enter on a check box") << kIdGenSrf << int(Qt::Key_Return) << int(QDialog::Accepted);
    // The log is a multi-line edit too, but unlike one that wants Enter for a new line it lets the
    // key end the dialog.
    QTest::newRow("Enter in the log") << kIdLog << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Escape in the soul class") << kIdSoulClass << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("Escape on Create!") << kIdCreate << int(Qt::Key_Escape) << int(QDialog::Rejected);
  }

  void enterAndEscapeEndTheDialogWithoutStoring() {
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(int, result);
    auto dialog = Start();
    // Gives the dialog something worth storing; with untouched fields an empty configuration
    // directory would prove less.
    Edit(*dialog, kIdOutputDir)->setText(QStringLiteral("/out/"));
    QWidget* target = dialog->Control(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
    // No closing line means that Enter did not press Create! on its way out.
    QCOMPARE(Count(dialog->logText(), ">>"), std::size_t(0));
    QVERIFY(!config_->HoldsAnyFile());
  }

  void enterOnCreatePressesIt() {
    auto dialog = Start();
    MessageBoxAnswerer answerer;
    QWidget* create = dialog->Control(kIdCreate);
    create->setFocus();
    QTest::keyClick(create, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    // A finished run and a dialog still open show that Enter pressed the button instead of ending
    // the dialog. The empty fields do not matter, as a run that cannot work also ends with a ">>"
    // line.
    QCOMPARE(Count(dialog->logText(), ">>"), std::size_t(1));
  }

  void aboutBoxOnF1AndInTheContextMenu() {
    auto dialog = Start();
    QAction* about = dialog->aboutAction();
    QVERIFY(about);
    QCOMPARE(about->text(), QStringLiteral("&About Brix..."));
    QVERIFY(dialog->actions().contains(about));
    // With this policy Qt builds the context menu from the widget's own actions, so the one action
    // serves both F1 and the menu.
    QCOMPARE(dialog->contextMenuPolicy(), Qt::ActionsContextMenu);

    QStringList seen;
    auto check = [&](QDialog& box) {
      auto* aboutBox = qobject_cast<CAboutDlg*>(&box);
      // Another dialog is closed unread, so that its exec() returns; the list then stays short and
      // the size check fails instead of the test hanging.
      if (!aboutBox) {
        box.reject();
        return;
      }
      seen << box.windowTitle();
      QStringList texts;
      for (QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
      seen << texts.join(u'|');
      QPushButton* ok = qobject_cast<QPushButton*>(aboutBox->Control(kIdOk));
      seen << ok->text() << (ok->isDefault() ? "default" : "not default");
      QTest::mouseClick(ok, Qt::LeftButton);
    };
    OnNextModal(check);
    QTest::keyClick(Edit(*dialog, kIdNamePrefix), Qt::Key_F1);
    // One visit adds four entries: the title, the label texts joined by bars, the button's text
    // and whether it is the default. The second visit makes eight.
    QCOMPARE(seen.size(), qsizetype(4));
    QCOMPARE(seen[0], QStringLiteral("About Brix"));
    QVERIFY(seen[1].contains(QStringLiteral("Brix")) && seen[1].contains(QStringLiteral("1.0")));
    QVERIFY(seen[1].contains(QStringLiteral("Tarvel")));
    QCOMPARE(seen[2], QStringLiteral("OK"));
    QCOMPARE(seen[3], QStringLiteral("default"));

    // OnNextModal() handles a single dialog, so it is set up again for the second opening.
    OnNextModal(check);
    about->trigger();
    QCOMPARE(seen.size(), qsizetype(8));
    QVERIFY(dialog->isVisible());

    // A right click on a check box, a label or a button opens the dialog's
    // menu with the About item.
    for (QWidget* target : {dialog->Control(kIdGenSrf), dialog->Control(kIdCreate),
                            static_cast<QWidget*>(dialog->findChild<QLabel*>())}) {
      QStringList items;
      // Scheduled before the event is sent, because the menu runs its own event loop and
      // sendEvent() does not return until it closes. The timer fires inside that loop, notes the
      // items and closes the menu. If no menu opens, the list stays empty and the comparison
      // fails.
      QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          for (QAction* action : menu->actions()) items << action->text();
          menu->close();
        }
      });
      QPoint at = target->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
      // The event goes to the child, which does not handle it, and Qt passes it up to the dialog,
      // where the menu belongs.
      QApplication::sendEvent(target, &event);
      QCOMPARE(items, QStringList{QStringLiteral("&About Brix...")});
    }
  }

  void tabOrderIsTheCreationOrder() {
    auto dialog = Start();
    QList<QWidget*> expected;
    for (int id : {kIdInputPath}) expected << dialog->Control(id);
    // The browse buttons have no id here, so each is inserted by hand right after its edit.
    expected << dialog->fileBrowse().button() << dialog->Control(kIdOutputDir) << dialog->folderBrowse().button();
    for (int id : {kIdGenSrf, kIdGenTemplate, kIdCreate, kIdUseJointInfo, kIdEditJointInfo, kIdNamePrefix,
                   kIdMuscleMode, kIdLog, kIdGenFurn, kIdSoulClass, kIdGenBldg, kIdPreview}) {
      expected << dialog->Control(id);
    }
    QList<QWidget*> chain;
    QWidget* widget = dialog->Control(kIdInputPath);
    do {
      // The focus chain also holds widgets that Tab skips, such as labels. It is a ring, so the
      // walk ends when it is back at the input field.
      if (widget->focusPolicy() & Qt::TabFocus) chain << widget;
      widget = widget->nextInFocusChain();
    } while (widget != dialog->Control(kIdInputPath));
    QCOMPARE(chain, expected);
  }
};

}  // namespace brix::gui::test

QTEST_MAIN(brix::gui::test::MainDialogTest)
#include "main_dialog_test.moc"
