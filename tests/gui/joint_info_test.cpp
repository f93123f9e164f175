// The Joint Info Editor: JointInfo.txt opened, shown, saved on OK and
// reloaded at once; Cancel changes nothing.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "app/qt/brix_dlg.h"
#include "app/dialogs/control_ids.h"
#include "app/qt/joint_info_dlg.h"
#include "app/qt/joint_info_path.h"
#include "app/dialogs/joint_info_text.h"
#include "tests/gui/gui_test_support.h"

namespace brix::gui::test {
namespace {

using brix::test::FileExists;
using brix::test::ReadBytes;
using brix::test::WriteBytes;

// Neither line carries a line end, so each test adds LF for text in the editor or CR LF for bytes
// in the file.
const std::string kShoulder = "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90";
const std::string kElbow = "lft_uprarm, lft_lowarm, LeftElbow, -, +, +, 0, 90, 0, 0, 0, 0";

// The cast to Dialog is unchecked, so only dialogs built on that class may be passed; the result
// is null when the control is not a plain text editor.
QPlainTextEdit* Editor(QDialog& dialog) {
  return qobject_cast<QPlainTextEdit*>(static_cast<Dialog&>(dialog).Control(kIdJointInfoText));
}

struct EditorVisit {
  bool opened = false;
  QString shown;
};

// Runs the command; the editor that opens shows its text to the visit, gets
// newText (when given) and is left with OK or Cancel.
EditorVisit RunEditor(QWidget* parent, const std::string& path, JointDescList& list, std::optional<QString> newText,
                      bool ok) {
  EditorVisit visit;
  // The action is queued before the command starts, since the command returns only once its dialog
  // has closed. It works on this function's locals by reference while the command is still on the
  // stack.
  OnNextModal([&](QDialog& dialog) {
    visit.opened = true;
    QPlainTextEdit* editor = Editor(dialog);
    visit.shown = editor->toPlainText();
    // Without newText the editor keeps exactly what was loaded, which lets a test save an
    // untouched text.
    if (newText) editor->setPlainText(*newText);
    int id = ok ? kIdOk : kIdCancel;
    QTest::mouseClick(qobject_cast<QPushButton*>(static_cast<Dialog&>(dialog).Control(id)), Qt::LeftButton);
  });
  EditJointDescriptions(DiscardingHost(), parent, path, list);
  return visit;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data supplies
// the rows for the slot without that ending, which then runs once per row.
class JointInfoTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Both answers must give the same result, because the file comes into being when the editor
  // opens and not when it is saved.
  void missingFileIsCreatedEmpty_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }

  void missingFileIsCreatedEmpty() {
    QFETCH(bool, ok);
    TempDir dir;
    std::string path = dir.File("JointInfo.txt");
    JointDescList list;
    EditorVisit visit = RunEditor(nullptr, path, list, std::nullopt, ok);
    QVERIFY(visit.opened);
    QCOMPARE(visit.shown, QString());
    QVERIFY(FileExists(path));
    QCOMPARE(ReadBytes(path), std::string());
    QVERIFY(list.empty());
  }

  void okSavesWithCrLfAndReloadsAtOnce() {
    TempDir dir;
    std::string path = dir.File("JointInfo.txt");
    WriteBytes(path, kShoulder + "\r\n");
    JointDescList list;
    // Loading first gives the list one entry, so the later count of two can only come from the
    // reload after OK.
    QVERIFY(LoadJointDescs(list, path));
    QCOMPARE(list.size(), std::size_t(1));

    QString edited = QString::fromStdString(kShoulder + "\n" + kElbow + "\n");
    EditorVisit visit = RunEditor(nullptr, path, list, edited, true);
    QCOMPARE(visit.shown, QString::fromStdString(kShoulder + "\n"));
    // The editor works with LF alone, and both line breaks of the edited text reach the file as CR
    // LF.
    QCOMPARE(ReadBytes(path), kShoulder + "\r\n" + kElbow + "\r\n");
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[1].jointName, std::string("LeftElbow"));
    // The first sign of kElbow is "-", which is read as negateX; this shows that the new line was
    // parsed and not merely counted.
    QVERIFY(list[1].negateX);
  }

  void cancelChangesNothing() {
    TempDir dir;
    std::string path = dir.File("JointInfo.txt");
    const std::string bytes = kShoulder + "\r\n";
    WriteBytes(path, bytes);
    JointDescList list;
    QVERIFY(LoadJointDescs(list, path));
    RunEditor(nullptr, path, list, QStringLiteral("garbage\n"), false);
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(list.size(), std::size_t(1));
    // The list is reloaded only by OK: a file changed behind the editor's
    // back is not read on Cancel.
    WriteBytes(path, kShoulder + "\r\n" + kElbow + "\r\n");
    // The file now describes two joints while the list still holds one, so a reload on Cancel
    // would show up as a count of two.
    RunEditor(nullptr, path, list, std::nullopt, false);
    QCOMPARE(list.size(), std::size_t(1));
  }

  void savingUnchangedKeepsTheBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The row ends without a line break and has an empty line inside, so an end added at the close
    // of the file or a dropped blank line would change the bytes.
    QTest::newRow("CR LF lines") << QByteArray("a, b, J, +, +, +, 1, 2, 3, 4, 5, 6\r\nsecond\r\n\r\nlast");
    QTest::newRow("tabs and blanks") << QByteArray("\tx  y \r\n \r\n");
    QTest::newRow("UTF-8") << QByteArray(
        "h\xc3\xbc"
        "fte, s\xc3\xa4ule\r\n");
    // The bytes FC, E4 and FF make this malformed as UTF-8. A0 is the Latin-1 no-break space,
    // which toPlainText() returns as an ordinary space, so text saved straight from that call
    // would not match.
    QTest::newRow("not UTF-8") << QByteArray(
        "h\xfc"
        "fte, \xa0s\xe4ule\r\n\xff\r\n");
    // Longer than the 64000 bytes the editor once held: nothing is cut.
    QByteArray longText;
    // Each line takes 70 bytes, so the loop stops after 2858 lines with 200060 bytes.
    while (longText.size() < 200000)
      longText += "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90\r\n";
    QTest::newRow("long") << longText;
  }

  void savingUnchangedKeepsTheBytes() {
    QFETCH(QByteArray, bytes);
    TempDir dir;
    std::string path = dir.File("JointInfo.txt");
    WriteBytes(path, bytes.toStdString());
    JointDescList list;
    EditorVisit visit = RunEditor(nullptr, path, list, std::nullopt, true);
    QVERIFY(visit.opened);
    // The shown text must be free of CR even though the rows are full of them, so the CRs in the
    // saved file were put back on saving.
    QVERIFY(!visit.shown.contains(u'\r'));
    QCOMPARE(QByteArray::fromStdString(ReadBytes(path)), bytes);
  }

  void lineEndsAreTranslatedBothWays() {
    // Each CR LF is one line break; a lone LF is one too and is saved as CR
    // LF, as every text file of the program.
    JointInfoText text = DecodeJointInfo("a\r\nb\nc\r\r\n");
    // In the last line only the CR directly before the LF belongs to the line break; the extra one
    // stays in the text as a character.
    QCOMPARE(text.text, std::string("a\nb\nc\r\n"));
    QVERIFY(!text.latin1);
    // Encoding leaves line breaks as they are, so a lone LF is still a lone LF here. The change to
    // CR LF is seen only in the file that the command writes, as checked below.
    QCOMPARE(EncodeJointInfo(text), std::string("a\nb\nc\r\n"));
    TempDir dir;
    std::string path = dir.File("JointInfo.txt");
    WriteBytes(path, "a\nb\r\n");
    JointDescList list;
    RunEditor(nullptr, path, list, std::nullopt, true);
    QCOMPARE(ReadBytes(path), std::string("a\r\nb\r\n"));
  }

  void encodingsAreReadAndKept() {
    // UTF-8 is shown as it is, without a leading byte-order mark; anything
    // that is not well-formed UTF-8 (a lone Latin-1 byte, an overlong form,
    // an encoded surrogate, a cut sequence) is Latin-1, byte for byte, and
    // saved so again.
    struct Case {
      std::string bytes;
      std::string shown;
      bool latin1;
    };
    // The shown text is always UTF-8, so a Latin-1 byte from 80 up turns into two: FC becomes C3
    // BC, and the overlong pair C0 AF becomes C3 80 C2 AF. In the last row the cut sequence makes
    // the whole input Latin-1, and the leading "a" stays one byte.
    const Case cases[] = {
        {"\xEF\xBB\xBFK\xC3\xBC" "che", "K\xC3\xBC" "che", false},
        {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82", false},
        {"h\xFC" "fte", "h\xC3\xBC" "fte", true},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF", true},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", true},
        {"a\xE2\x82", "a\xC3\xA2\xC2\x82", true},
    };
    for (const Case& c : cases) {
      JointInfoText text = DecodeJointInfo(c.bytes);
      QCOMPARE(text.text, c.shown);
      QCOMPARE(text.latin1, c.latin1);
      if (c.latin1) QCOMPARE(EncodeJointInfo(text), c.bytes);
    }
    // Typed into a Latin-1 file, a character beyond Latin-1 is saved as "?".
    QCOMPARE(EncodeJointInfo({"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82", true}), std::string("\xE9??"));
  }

  void aFileThatCannotBeOpenedEndsTheCommandQuietly() {
    TempDir dir;
    // A folder in the place of the file: it cannot be opened as one.
    std::string path = dir.File("JointInfo.txt");
    QVERIFY(::mkdir(path.c_str(), 0755) == 0);
    // The list starts with one blank entry so that clearing or reloading it would be noticed.
    JointDescList list{JointDesc{}};
    bool opened = false;
    // The timer is armed before the command, so it would fire inside the event loop of a dialog
    // and close it instead of letting the test hang.
    QTimer::singleShot(0, [&] {
      if (auto* modal = QApplication::activeModalWidget()) {
        opened = true;
        modal->close();
      }
    });
    EditJointDescriptions(DiscardingHost(), nullptr, path, list);
    // When the command ran no event loop the timer is still pending; it is delivered here, while
    // the variable it refers to still exists.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(list.size(), std::size_t(1));
  }

  void enterMakesALineAndEscapeCancels() {
    TempDir dir;
    std::string path = dir.File("JointInfo.txt");
    WriteBytes(path, "x\r\n");
    JointDescList list;
    QString shownAfterEnter;
    OnNextModal([&](QDialog& dialog) {
      QPlainTextEdit* editor = Editor(dialog);
      editor->setFocus();
      // The file is shown as "x" and a line break, so the end is the empty second line. Typing "y"
      // and Return there gives "x\ny\n".
      editor->moveCursor(QTextCursor::End);
      QTest::keyClicks(editor, QStringLiteral("y"));
      // Return has to reach the editor as text; if it pressed a default button, the dialog would
      // close and the line break would be missing.
      QTest::keyClick(editor, Qt::Key_Return);
      shownAfterEnter = editor->toPlainText();
      QTest::keyClick(editor, Qt::Key_Escape);
    });
    EditJointDescriptions(DiscardingHost(), nullptr, path, list);
    QCOMPARE(shownAfterEnter, QStringLiteral("x\ny\n"));
    QCOMPARE(ReadBytes(path), std::string("x\r\n"));
  }

  void theMainDialogsButtonEditsItsFile() {
    TempConfigHome config;
    TempDir exeDir;
    CBrixDlg main(QString::fromStdString(exeDir.path()));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.jointDescs().empty());
    std::string path = main.jointInfoPath();
    // The main dialog has already started at this point, so starting it does not create the file;
    // opening the editor does.
    QVERIFY(!FileExists(path));
    OnNextModal([&](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Joint Info Editor"));
      QVERIFY(dialog.isModal());
      Editor(dialog)->setPlainText(QString::fromStdString(kShoulder));
      // Accepting the dialog directly must save just as a click on OK does.
      dialog.accept();
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(main.Control(kIdEditJointInfo)), Qt::LeftButton);
    // The text was set without a final line break, and none is added on saving.
    QCOMPARE(ReadBytes(path), kShoulder);
    QCOMPARE(main.jointDescs().size(), std::size_t(1));
    // Nothing is logged by the editor.
    QCOMPARE(main.logText(), std::string("Ready\r\n"));
  }

  void jointInfoLivesBesideTheProgramOrInTheUsersConfig() {
    TempDir exeDir;
    TempDir configDir;
    QString exe = QString::fromStdString(exeDir.path());
    QString config = QString::fromStdString(configDir.path());
    QCOMPARE(JointInfoPathFor(exe, config), exeDir.File("JointInfo.txt"));
    // A program folder that does not exist cannot hold the file, so the path falls back to the
    // user's configuration folder.
    QCOMPARE(JointInfoPathFor(exe + QStringLiteral("missing"), config), configDir.File("Tarvel/Brix/JointInfo.txt"));
    // Skipping ends the test at this point, so for the superuser the remaining checks do not run.
    if (::geteuid() == 0) QSKIP("the superuser may write into any folder");
    // Mode 0555 takes the write permission from an existing folder, which must lead to the same
    // fallback as a missing one.
    QVERIFY(::chmod(exeDir.path().c_str(), 0555) == 0);
    QCOMPARE(JointInfoPathFor(exe, config), configDir.File("Tarvel/Brix/JointInfo.txt"));
    // The editor makes the per-user folder when it is missing.
    JointDescList list;
    // Cancel is enough here, because the folder and the empty file are made when the editor opens.
    RunEditor(nullptr, configDir.File("Tarvel/Brix/JointInfo.txt"), list, std::nullopt, false);
    QVERIFY(FileExists(configDir.File("Tarvel/Brix/JointInfo.txt")));
  }

  void theUsersConfigFolderIsMadeWhenMissing() {
    TempDir configDir;
    std::string path = configDir.File("Tarvel/Brix/JointInfo.txt");
    JointDescList list;
    // This is the OK path into a missing folder: the folder is made, the text is saved with CR LF
    // and the list is reloaded from it.
    EditorVisit visit = RunEditor(nullptr, path, list, QString::fromStdString(kShoulder + "\n"), true);
    QVERIFY(visit.opened);
    QCOMPARE(ReadBytes(path), kShoulder + "\r\n");
    QCOMPARE(list.size(), std::size_t(1));
  }
};

}  // namespace brix::gui::test

// The macro supplies main() with a QApplication, which widgets need before they can be created.
// The moc include after it is required because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(brix::gui::test::JointInfoTest)
#include "joint_info_test.moc"
