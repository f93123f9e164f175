// The dialog layer: templates placed in dialog units, data exchange, commands
// by id, Enter and Escape, file filters and the browse edits.
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <cmath>
#include <QStyle>
#include <QTest>

#include "app/qt/about_dlg.h"
#include "app/qt/brix_dlg.h"
#include "app/qt/browse_edit.h"
#include "app/qt/dialog.h"
#include "app/qt/file_filter.h"
#include "app/qt/joint_info_dlg.h"
#include "tests/gui/gui_test_support.h"

namespace brix::gui::test {
namespace {

// Numbers that tie a template entry to its widget: the template below gives them out, and
// Control(), BindCommand() and SendCommand() find the widget or handler by them. They must differ
// from one another, from kIdOk and kIdCancel, which the second template adds, and from 999, which
// a test below expects to find no control for.
constexpr int kIdName = 100, kIdTick = 101, kIdGo = 102, kIdNotes = 103, kIdPath = 104;

// Both templates are function-local statics, so they are built once, on the first call, and the
// returned reference stays valid for as long as the tests run.
const DialogTemplate& SampleTemplate(bool withDefault) {
  static const DialogTemplate plain{
      "Sample",
      200,
      100,
      {
          {kNoId, ControlKind::Label, "Name:", 4, 6, 30, 8, kStyleNone},
          {kIdName, ControlKind::Edit, "", 40, 4, 100, 12, kStyleBorder | kStyleTabStop},
          {kIdTick, ControlKind::CheckBox, "Tick", 40, 20, 50, 10, kStyleTabStop},
          {kIdGo, ControlKind::PushButton, "Go", 150, 4, 40, 14, kStyleTabStop},
          {kIdNotes, ControlKind::MultiLineEdit, "", 4, 40, 150, 30, kStyleBorder | kStyleTabStop | kStyleWantReturn},
          {kIdPath, ControlKind::Edit, "", 4, 80, 150, 12, kStyleBorder | kStyleTabStop},
      }};
  // Built after plain in the same function, so plain is complete when the lambda copies it; being
  // static, it needs no capture.
  static const DialogTemplate withOk = [] {
    DialogTemplate t = plain;
    // The kind DefaultPushButton, not the id, sets this button apart from Cancel, and the Enter
    // test depends on it: with it Enter in an edit runs the OK command, while in the plain
    // template Enter ends the dialog directly.
    t.controls.push_back({kIdOk, ControlKind::DefaultPushButton, "OK", 150, 22, 40, 14, kStyleTabStop});
    t.controls.push_back({kIdCancel, ControlKind::PushButton, "Cancel", 150, 40, 40, 14, kStyleTabStop});
    return t;
  }();
  return withDefault ? withOk : plain;
}

// A dialog with one field for each kind of exchange the tests need: UTF-8 text, a check box and a
// QString. Go and the path edit have no field, so UpdateData() leaves them out.
class SampleDialog : public Dialog {
public:
  explicit SampleDialog(bool withDefault = false) : Dialog(SampleTemplate(withDefault)) {}
  std::string name;
  bool tick = false;
  QString notes;

protected:
  // One list serves both directions: UpdateData(false) carries the fields into the controls and
  // UpdateData(true) reads them back. The exchange object knows the direction, so a new field
  // needs a single line here.
  void DoDataExchange(DataExchange& exchange) override {
    exchange.Text(kIdName, name);
    exchange.Check(kIdTick, tick);
    exchange.Text(kIdNotes, notes);
  }
};

// Every control with its text must show it whole at the size the template
// gives it.
void ExpectNothingClipped(Dialog& dialog, const DialogTemplate& dialogTemplate) {
  // Widgets are matched by their text rather than their id because labels carry kNoId and cannot
  // be looked up. A failed QVERIFY2 returns from this helper alone: the test is marked as failed,
  // but its caller goes on with the next statement.
  for (const ControlTemplate& control : dialogTemplate.controls) {
    // Widgets that are neither button nor label get an empty text below, so an edit's empty
    // template text would match them and measure the wrong things.
    if (!*control.text) continue;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
      auto* button = qobject_cast<QAbstractButton*>(widget);
      auto* label = qobject_cast<QLabel*>(widget);
      QString text = button ? button->text() : label ? label->text() : QString();
      if (text != QString::fromUtf8(control.text)) continue;
      QSize need;
      if (label) {
        // The lines the label wraps its text into, and its longest word.
        int longestWord = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")))) {
          // A line can break between words but not inside one, so the widest word sets the least
          // width. Advances are fractional and are rounded up: a word of 41.2 pixels needs 42.
          longestWord = std::max(longestWord, int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(word))));
        }
        // The height is asked for the width the label really has, since a narrower label wraps
        // into more lines.
        need = QSize(longestWord, label->heightForWidth(label->width()));
      } else if (qobject_cast<QPushButton*>(widget)) {
        // The text and the style's margins; the style's minimum button
        // width is no part of it.
        need = QSize(QFontMetrics(widget->font()).horizontalAdvance(text) +
                         2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin),
                     0);
      } else {
        // What is left here is a check box, whose size hint covers the indicator and its spacing
        // as well as the text.
        need = widget->sizeHint();
      }
      // Height is compared for labels alone; the button test exempts push buttons, whose needed
      // height was set to 0, and check boxes.
      QVERIFY2(need.width() <= widget->width() && (button || need.height() <= widget->height()),
               qPrintable(QStringLiteral("%1 %2 needs %3x%4, has %5x%6")
                              .arg(dialogTemplate.caption, text)
                              .arg(need.width())
                              .arg(need.height())
                              .arg(widget->width())
                              .arg(widget->height())));
    }
  }
}

}  // namespace

// QTest runs each private slot as a test of its own, except those ending in _data, which supply
// the rows for the slot they are named after. Each test builds its dialogs on the stack, so what
// one test types or binds is gone before the next. The tests share the static templates and the
// application font.
class DialogLayerTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void dialogUnitsScaleWithTheFont() {
    DialogBaseUnits units{7, 15};
    // Horizontal units are quarters of x and vertical ones eighths of y: 60*7/4 = 105, 33*15/8 =
    // 61.875 gives 62, 244*7/4 = 427 and 12*15/8 = 22.5 gives 23. The height is rounded by itself,
    // not taken from the rounded bottom edge, which would be 45*15/8 = 84 and leave 22.
    QCOMPARE(MapDialogRect(units, 60, 33, 244, 12), QRect(105, 62, 427, 23));
    QCOMPARE(DialogUnitsToPixelsX(units, 2), 4);  // 3.5 rounds up
    QCOMPARE(DialogUnitsToPixelsY(units, 0), 0);
    QFont font;
    DialogBaseUnits measured = BaseUnitsOf(font);
    QVERIFY(measured.x > 0);
    QCOMPARE(measured.y, QFontMetrics(font).height());
    // The base units must come from the font they are given, not from a cached value. This needs a
    // font sized in points, as pointSize() is -1 for one sized in pixels.
    font.setPointSize(font.pointSize() * 2);
    QVERIFY(BaseUnitsOf(font).x > measured.x);
  }

  void controlsArePlacedFromTheTemplate() {
    SampleDialog dialog;
    const DialogBaseUnits& units = dialog.baseUnits();
    QCOMPARE(dialog.size(), QSize(DialogUnitsToPixelsX(units, 200), DialogUnitsToPixelsY(units, 100)));
    for (const ControlTemplate& control : SampleTemplate(false).controls) {
      if (control.id == kNoId) continue;
      QWidget* widget = dialog.Control(control.id);
      QVERIFY(widget);
      QCOMPARE(widget->geometry(), MapDialogRect(units, control.x, control.y, control.width, control.height));
      QCOMPARE(widget->objectName(), QStringLiteral("control%1").arg(control.id));
    }
    // An unknown id gives nullptr, so callers can probe for a control.
    QVERIFY(!dialog.Control(999));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sample"));
  }

  void theProgramsDialogsMatchTheirTemplatesAndClipNothing() {
    // Has to come before the main dialog, which reads its settings while it starts; otherwise the
    // settings of whoever runs the test would leak in.
    TempConfigHome config;
    TempDir exeDir;
    CBrixDlg main(QString::fromStdString(exeDir.path()));
    CAboutDlg about;
    CJointInfoDlg editor;
    struct Case {
      Dialog* dialog;
      const DialogTemplate* dialogTemplate;
    } cases[] = {{&main, &BrixDlgTemplate()}, {&about, &AboutDlgTemplate()}, {&editor, &JointInfoDlgTemplate()}};
    for (const Case& c : cases) {
      c.dialog->show();
      QVERIFY(QTest::qWaitForWindowExposed(c.dialog));
      const DialogBaseUnits& units = c.dialog->baseUnits();
      QCOMPARE(c.dialog->size(), QSize(DialogUnitsToPixelsX(units, c.dialogTemplate->width),
                                       DialogUnitsToPixelsY(units, c.dialogTemplate->height)));
      for (const ControlTemplate& control : c.dialogTemplate->controls) {
        if (control.id == kNoId) continue;
        QRect expected = MapDialogRect(units, control.x, control.y, control.width, control.height);
        // A copy, so the allowances below change the comparison and not the widget. Left, top and
        // height are still compared exactly.
        QRect actual = c.dialog->Control(control.id)->geometry();
        // A browse edit shares its field's width with its button; a check
        // box may have been widened to show its text.
        if (control.id == 1000 || control.id == 1001) actual.setRight(expected.right());
        // Forgives widening alone; a check box narrower than its template still fails.
        if (control.kind == ControlKind::CheckBox && actual.width() > expected.width())
          actual.setWidth(expected.width());
        QCOMPARE(actual, expected);
        QVERIFY(c.dialog->rect().contains(actual));
      }
      ExpectNothingClipped(*c.dialog, *c.dialogTemplate);
      c.dialog->hide();
    }
  }

  void writingAControlThatAlreadyShowsItsFieldFiresNothing() {
    SampleDialog dialog;
    // The spies are attached before the first write, so the counts include it. That write turns an
    // empty edit into "chair" and ticks the box, one signal each; the second finds both showing
    // their values and must leave the counts at 1.
    QSignalSpy textSpy(Edit(dialog, kIdName), &QLineEdit::textChanged);
    QSignalSpy tickSpy(qobject_cast<QCheckBox*>(dialog.Control(kIdTick)), &QCheckBox::stateChanged);
    dialog.name = "chair";
    dialog.tick = true;
    dialog.notes = QStringLiteral("a\nb");
    dialog.UpdateData(false);
    QCOMPARE(textSpy.count(), 1);
    QCOMPARE(tickSpy.count(), 1);
    dialog.UpdateData(false);
    QCOMPARE(textSpy.count(), 1);
    QCOMPARE(tickSpy.count(), 1);

    // Now the other direction: the widgets change and the fields still hold the old values until
    // UpdateData(true) reads them.
    Edit(dialog, kIdName)->setText(QStringLiteral("desk"));
    qobject_cast<QCheckBox*>(dialog.Control(kIdTick))->setChecked(false);
    dialog.UpdateData(true);
    QCOMPARE(dialog.name, std::string("desk"));
    QVERIFY(!dialog.tick);
    QCOMPARE(dialog.notes, QStringLiteral("a\nb"));
  }

  void textsRoundTripWhole() {
    SampleDialog dialog;
    // Non-breaking spaces, tabs, empty lines and non-ASCII letters survive.
    const QString notes = QString::fromUtf8("x\xc2\xa0y\tz\n\n\xc3\xa4\n");
    // Qt's own toPlainText() turns a non-breaking space into a plain one, so comparing the whole
    // text catches an exchange that relies on it.
    dialog.notes = notes;
    dialog.name = "\xc3\xa4 b";
    dialog.UpdateData(false);
    // Emptied so that the comparison sees what was read back, not what was there before.
    dialog.notes.clear();
    dialog.name.clear();
    dialog.UpdateData(true);
    QCOMPARE(dialog.notes, notes);
    QCOMPARE(dialog.name, std::string("\xc3\xa4 b"));
  }

  void commandsAreBoundById() {
    SampleDialog dialog(true);
    int go = 0;
    dialog.BindCommand(kIdGo, [&] { ++go; });
    // The click and SendCommand() must reach the same handler, which makes two calls.
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(kIdGo)), Qt::LeftButton);
    dialog.SendCommand(kIdGo);
    QCOMPARE(go, 2);
    // OK and Cancel end the dialog unless bound otherwise.
    dialog.show();
    dialog.SendCommand(kIdCancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejected is 0, which is also the result of a QDialog that has not ended yet, so it is the
    // lost visibility that proves Cancel closed it.
    QVERIFY(!dialog.isVisible());
    dialog.show();
    dialog.SendCommand(kIdOk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void enterPressesTheFocusedButtonElseTheDefaultElseEndsTheDialog() {
    {
      SampleDialog dialog(true);
      int go = 0;
      dialog.BindCommand(kIdGo, [&] { ++go; });
      dialog.show();
      dialog.activateWindow();
      // setFocus() takes effect only in the active window, and which key does what here depends on
      // the focused control.
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      dialog.Control(kIdGo)->setFocus();
      QTest::keyClick(dialog.Control(kIdGo), Qt::Key_Return);
      QCOMPARE(go, 1);
      QVERIFY(dialog.isVisible());
      // Enter in a multi-line edit that wants it makes a new line.
      dialog.Control(kIdNotes)->setFocus();
      QTest::keyClicks(dialog.Control(kIdNotes), QStringLiteral("a"));
      QTest::keyClick(dialog.Control(kIdNotes), Qt::Key_Return);
      QVERIFY(dialog.isVisible());
      QCOMPARE(dialog.ControlText(kIdNotes), QStringLiteral("a\n"));
      // Enter in an edit presses the default button: OK.
      int ok = 0;
      // Binding OK replaces its ending of the dialog, so the dialog stays open for the Escape
      // check that follows.
      dialog.BindCommand(kIdOk, [&] { ++ok; });
      QTest::keyClick(dialog.Control(kIdName), Qt::Key_Return);
      QCOMPARE(ok, 1);
      QTest::keyClick(dialog.Control(kIdName), Qt::Key_Escape);
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
      SampleDialog dialog;  // no default button
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QTest::keyClick(dialog.Control(kIdTick), Qt::Key_Return);
      QVERIFY(!dialog.isVisible());
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
  }

  // The input lists descriptions and patterns in turn, separated by bars. Pairs are joined by
  // ";;", the ";" between patterns becomes a space, and "*.*" becomes "*" because the former would
  // demand a dot in the name. A description that already names its patterns does not get them
  // twice.
  void fileFiltersAreCarriedOverToQt_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("the 3DS filter") << "3DS files (*.3ds)|*.3ds|All Files (*.*)|*.*||"
                                    << "3DS files (*.3ds);;All Files (*)";
    QTest::newRow("the default") << kDefaultFileFilter << "All files (*)";
    QTest::newRow("several patterns") << "Scenes|*.3ds;*.prj||"
                                      << "Scenes (*.3ds *.prj)";
    QTest::newRow("description without patterns") << "Text|*.txt||"
                                                  << "Text (*.txt)";
    QTest::newRow("no final bars") << "Text|*.txt"
                                   << "Text (*.txt)";
    // "Other" has no patterns, so it is dropped and the complete pair before it is kept.
    QTest::newRow("incomplete pair") << "Text|*.txt|Other||"
                                     << "Text (*.txt)";
    QTest::newRow("empty") << ""
                           << "";
  }

  void fileFiltersAreCarriedOverToQt() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(ToQtFileFilter(filter), qt);
  }

  void browseButtonSitsInTheFieldAndFollowsIt() {
    SampleDialog dialog;
    // Taken before the BrowseEdit is made, because that shrinks the edit to make room for the
    // button.
    QRect field = dialog.Control(kIdPath)->geometry();
    BrowseEdit browse(BrowseKind::File, dialog, kIdPath);
    QPushButton* button = browse.button();
    QCOMPARE(button->text(), QStringLiteral("..."));
    QCOMPARE(browse.edit(), dialog.Control(kIdPath));
    // Edit and button together must span the old field exactly, and the next check keeps them from
    // overlapping.
    QCOMPARE(dialog.Control(kIdPath)->geometry().united(button->geometry()), field);
    QVERIFY(!dialog.Control(kIdPath)->geometry().intersects(button->geometry()));
    QCOMPARE(dialog.Control(kIdPath)->nextInFocusChain(), button);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    browse.edit()->setEnabled(false);
    QVERIFY(!button->isEnabled());
    browse.edit()->setEnabled(true);
    QVERIFY(button->isEnabled());
    browse.edit()->hide();
    QVERIFY(button->isHidden());
    browse.edit()->show();
    QVERIFY(!button->isHidden());
  }

  void fileBrowseStartsAtTheStartingFileElseTheFieldText() {
    TempDir dir;
    std::string file = dir.File("scene.3ds");
    brix::test::WriteBytes(file, "x");
    const QString existing = QString::fromStdString(file);
    const QString folder = QString::fromStdString(dir.path());
    const QString missing = QString::fromStdString(dir.File("gone.3ds"));

    SampleDialog dialog;
    BrowseEdit browse(BrowseKind::File, dialog, kIdPath);
    QLineEdit* edit = browse.edit();
    // The rule itself is tested without a window (tests/app): here, that
    // the browse edit hands it its starting file and its text.
    browse.SetStartingFile(existing);
    edit->setText(folder);
    // The field names an existing folder, yet the starting file wins; once that file is missing,
    // the result is empty rather than the field's folder.
    QCOMPARE(browse.StartingPoint(), existing);
    browse.SetStartingFile(missing);
    QCOMPARE(browse.StartingPoint(), QString());

    FakeChooser chooser;
    // Declared after the chooser it refers to, so it is destroyed first.
    ScopedPathChooser scoped(chooser);
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    browse.SetStartingFile({});
    edit->setText(folder);
    // Drops the signal of the setText() above; what is counted from here on comes from the button.
    changes.clear();
    chooser.answer = existing;
    QTest::mouseClick(browse.button(), Qt::LeftButton);
    QCOMPARE(edit->text(), existing);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(chooser.calls.back().title, QStringLiteral("Select File"));
    QCOMPARE(chooser.calls.back().start, folder);
    QCOMPARE(chooser.calls.back().filter, QStringLiteral("All files (*)"));
    // A cancelled choice still asks the chooser, hence two calls, but neither changes the text nor
    // fires a signal.
    chooser.answer.reset();
    QTest::mouseClick(browse.button(), Qt::LeftButton);
    QCOMPARE(edit->text(), existing);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(chooser.calls.size(), std::size_t(2));
  }

  void folderBrowseAlwaysGivesAFinalSeparator() {
    TempDir dir;
    QString folder = QString::fromStdString(dir.path());
    // The directory's path ends in a separator; without it the fake answers as a chooser would
    // that gives none.
    folder.chop(1);
    SampleDialog dialog;
    BrowseEdit browse(BrowseKind::Folder, dialog, kIdPath);
    QLineEdit* edit = browse.edit();
    FakeChooser chooser;
    ScopedPathChooser scoped(chooser);

    chooser.answer = folder;
    QTest::mouseClick(browse.button(), Qt::LeftButton);
    QCOMPARE(edit->text(), folder + u'/');
    QCOMPARE(chooser.calls.back().title, QStringLiteral("Select Directory"));
    QCOMPARE(chooser.calls.back().start, QString());
    // The next choice starts at the folder the field names.
    chooser.answer = QStringLiteral("/");
    QTest::mouseClick(browse.button(), Qt::LeftButton);
    QCOMPARE(chooser.calls.back().start, folder + u'/');
    // The root is already a separator and must not become "//"; the same holds for the answer with
    // a final separator below.
    QCOMPARE(edit->text(), QStringLiteral("/"));
    chooser.answer = folder + u'/';
    QTest::mouseClick(browse.button(), Qt::LeftButton);
    QCOMPARE(edit->text(), folder + u'/');
    // A field that names no folder gives the chooser no start.
    edit->setText(folder + QStringLiteral("/missing"));
    chooser.answer.reset();
    QTest::mouseClick(browse.button(), Qt::LeftButton);
    QCOMPARE(chooser.calls.back().start, QString());
    QCOMPARE(edit->text(), folder + QStringLiteral("/missing"));
  }
};

}  // namespace brix::gui::test

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(brix::gui::test::DialogLayerTest)
#include "dialog_layer_test.moc"
