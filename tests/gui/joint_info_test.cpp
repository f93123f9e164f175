// The Joint Info Editor of Qt, opened by the main dialog's button: its
// edit shows the file's text, its buttons and keys end it, and what OK
// leaves is saved and reloaded. What the command does with the file is
// tested with the controller (tests/app).
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/control_ids.h"
#include "app/qt/brix_dlg.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/joint_lines.h"

namespace brix::gui::test {
namespace {

using brix::test::kElbow;
using brix::test::kShoulder;

using brix::test::FileExists;
using brix::test::ReadBytes;
using brix::test::WriteBytes;


// The cast to Dialog is unchecked, so call this only for a dialog built on that class, as the
// editor is. The result is nullptr if the control is no plain text edit.
QPlainTextEdit* Editor(QDialog& dialog) {
  return qobject_cast<QPlainTextEdit*>(static_cast<Dialog&>(dialog).Control(kIdJointInfoText));
}

}  // namespace

// A test prepares JointInfo.txt next to the program, starts the main dialog, registers what to do
// in the editor with OnNextModal() and then presses the button. The registration must come first:
// the click does not return until the modal editor has closed. After that the test checks the file
// and the joints loaded from it.
class JointInfoTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<TempConfigHome> config_;
  std::unique_ptr<TempDir> exeDir_;

  // The dialog reads the joint file as it starts, so a test that needs one must write it before
  // calling this.
  std::unique_ptr<CBrixDlg> Start() {
    auto main = std::make_unique<CBrixDlg>(QString::fromStdString(exeDir_->path()));
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get())) qWarning("dialog not shown");
    return main;
  }
  void PressEdit(CBrixDlg& main) {
    QTest::mouseClick(qobject_cast<QPushButton*>(main.Control(kIdEditJointInfo)), Qt::LeftButton);
  }

private Q_SLOTS:
  void init() {
    // Fresh directories for each test, made before any dialog that reads from them.
    config_ = std::make_unique<TempConfigHome>();
    exeDir_ = std::make_unique<TempDir>();
  }

  void cleanup() {
    exeDir_.reset();
    config_.reset();
  }

  void theEditorShowsTheFileAndItsButtonsEndIt_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }

  void theEditorShowsTheFileAndItsButtonsEndIt() {
    QFETCH(bool, ok);
    const std::string path = exeDir_->File("JointInfo.txt");
    WriteBytes(path, kShoulder + "\r\n");
    auto main = Start();
    QCOMPARE(main->jointDescs().size(), std::size_t(1));
    QString shown;
    // Capturing by reference is fine here because the action runs inside PressEdit(), while these
    // locals are alive.
    OnNextModal([&](QDialog& dialog) {
      shown = Editor(dialog)->toPlainText();
      Editor(dialog)->setPlainText(QString::fromStdString(kShoulder + "\n" + kElbow + "\n"));
      QTest::mouseClick(qobject_cast<QPushButton*>(static_cast<Dialog&>(dialog).Control(ok ? kIdOk : kIdCancel)),
                        Qt::LeftButton);
    });
    PressEdit(*main);
    QCOMPARE(shown, QString::fromStdString(kShoulder + "\n"));
    // The edit works with "\n" and the file with "\r\n": OK converts both lines on saving, and
    // Cancel leaves the single original line.
    QCOMPARE(ReadBytes(path), ok ? kShoulder + "\r\n" + kElbow + "\r\n" : kShoulder + "\r\n");
    QCOMPARE(main->jointDescs().size(), std::size_t(ok ? 2 : 1));
  }

  void enterMakesALineAndEscapeCancels() {
    const std::string path = exeDir_->File("JointInfo.txt");
    WriteBytes(path, "x\r\n");
    auto main = Start();
    QString shownAfterEnter;
    OnNextModal([&](QDialog& dialog) {
      QPlainTextEdit* editor = Editor(dialog);
      editor->setFocus();
      editor->moveCursor(QTextCursor::End);
      QTest::keyClicks(editor, QStringLiteral("y"));
      QTest::keyClick(editor, Qt::Key_Return);
      shownAfterEnter = editor->toPlainText();
      QTest::keyClick(editor, Qt::Key_Escape);
    });
    PressEdit(*main);
    // The cursor starts on the empty line after "x", so "y" and Enter give "x\ny\n" without ending
    // the dialog; Escape then discards it.
    QCOMPARE(shownAfterEnter, QStringLiteral("x\ny\n"));
    QCOMPARE(ReadBytes(path), std::string("x\r\n"));
  }

  void theMainDialogsButtonEditsItsFile() {
    auto main = Start();
    QVERIFY(main->jointDescs().empty());
    std::string path = main->jointInfoPath();
    QCOMPARE(path, exeDir_->File("JointInfo.txt"));
    QVERIFY(!FileExists(path));
    OnNextModal([&](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Joint Info Editor"));
      QVERIFY(dialog.isModal());
      QCOMPARE(dialog.parentWidget(), main.get());
      Editor(dialog)->setPlainText(QString::fromStdString(kShoulder));
      dialog.accept();
    });
    PressEdit(*main);
    // The text had no final line break and the file gets none.
    QCOMPARE(ReadBytes(path), kShoulder);
    QCOMPARE(main->jointDescs().size(), std::size_t(1));
    // Nothing is logged by the editor.
    QCOMPARE(main->logText(), std::string("Ready\r\n"));
  }
};

}  // namespace brix::gui::test

QTEST_MAIN(brix::gui::test::JointInfoTest)
#include "joint_info_test.moc"
