// The preview window of the main dialog: "Preview..." after a run that wrote
// files, the list of those files, their pictures, turning and zooming, the
// variants of a Muscle Mode file, and a dialog that goes on working.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "app/qt/brix_dlg.h"
#include "app/dialogs/control_ids.h"
#include "app/qt/preview_canvas.h"
#include "app/qt/preview_window.h"
#include "tests/gui/gui_test_support.h"

namespace brix::gui::test {
namespace {

using brix::test::BoxMesh;
using brix::test::SceneBuilder;
using brix::test::WriteBytes;

// The examples are read from the source tree, and the trailing slash lets a test append a path
// such as "house/house.3ds".
const std::string kExamples = std::string(BRIX_SOURCE_DIR) + "/examples/";

// Row order is kept, so comparing with a QStringList checks the order as well as the names.
QStringList Names(const QListWidget& list) {
  QStringList names;
  for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
  return names;
}

// Pixels of the picture that are neither the sheet's nor a cell's background.
int DrawnPixels(const QImage& image) {
  // Every second pixel of every second row is looked at, so the count is about a quarter of the
  // drawn area: more than 1000 here means roughly 4000 pixels or more.
  int count = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb rgb = image.pixel(x, y);
      // These two greys have to match what the canvas paints as sheet and cell background. With
      // another grey there, the empty background would count as drawn and the checks against 1000
      // would say nothing.
      if (rgb != qRgb(214, 214, 214) && rgb != qRgb(250, 250, 250)) ++count;
    }
  return count;
}

// The event goes straight to the widget at its centre and is handled before sendEvent returns, so
// the caller can read the new zoom at once. The delta is in eighths of a degree, 120 being one
// notch of a usual wheel.
void Wheel(QWidget& widget, int delta) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), which it calls around
// every one. The helpers therefore stay in the plain private section, where they are not taken for
// tests.
class PreviewWindowTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<TempConfigHome> config_;
  std::unique_ptr<TempDir> exeDir_;
  std::unique_ptr<TempDir> out_;
  std::unique_ptr<TempDir> scenes_;

  // The caller owns the dialog. As a local of the test it is destroyed before cleanup() gives up
  // the directories it works with.
  std::unique_ptr<CBrixDlg> Start() {
    auto dialog = std::make_unique<CBrixDlg>(QString::fromStdString(exeDir_->path()));
    dialog->show();
    // Only a warning, because QVERIFY leaves its function with a bare return, which does not fit
    // one that returns a value.
    if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("dialog not shown");
    return dialog;
  }

  // A general import of a scene with a body and a head: two SRF files and the UNI.
  void Convert(CBrixDlg& dialog, const std::string& scene) {
    Edit(dialog, kIdInputPath)->setText(QString::fromStdString(scene));
    Edit(dialog, kIdOutputDir)->setText(QString::fromStdString(out_->path()));
    // The tests read lastRunFiles() and the log right after this call, so the run has to finish
    // inside the button's click handler.
    QTest::mouseClick(Button(dialog, kIdCreate), Qt::LeftButton);
  }

  std::string FigureScene() {
    // The output names come from this file's stem and the mesh names: "figure" and "Body" give
    // figureBody.SRF. Renaming either one breaks the lists the tests expect.
    std::string path = scenes_->File("figure.3ds");
    WriteBytes(path, SceneBuilder()
                         .Mesh(BoxMesh("Body", {0, 0, 0}, {2, 1, 4}))
                         .Mesh(BoxMesh("Head", {0.5, 0, 4}, {1.5, 1, 5}))
                         .Build());
    return path;
  }

  PreviewWindow& OpenPreview(CBrixDlg& dialog) {
    QTest::mouseClick(Button(dialog, kIdPreview), Qt::LeftButton);
    PreviewWindow* window = dialog.previewWindow();
    // There is no window to return a reference to, so this ends the whole test program instead of
    // failing one test.
    if (!window || !QTest::qWaitForWindowExposed(window)) qFatal("no preview window");
    return *window;
  }

private Q_SLOTS:
  // Fresh directories for each test, so no test sees files or settings left by another.
  void init() {
    config_ = std::make_unique<TempConfigHome>();
    exeDir_ = std::make_unique<TempDir>();
    out_ = std::make_unique<TempDir>();
    scenes_ = std::make_unique<TempDir>();
  }

  void cleanup() {
    scenes_.reset();
    out_.reset();
    exeDir_.reset();
    config_.reset();
  }

  void previewButtonWaitsForARunThatWroteFiles() {
    auto dialog = Start();
    QPushButton* preview = Button(*dialog, kIdPreview);
    QVERIFY(preview);
    QCOMPARE(preview->text(), QStringLiteral("Preview..."));
    QVERIFY(!preview->isEnabled());
    // Under "Create!", the same size and kind of button.
    QPushButton* create = Button(*dialog, kIdCreate);
    QCOMPARE(preview->size(), create->size());
    QCOMPARE(preview->x(), create->x());
    // QRect::bottom() is y + height - 1, so a button at y 100 with height 23 has its bottom at
    // 122, and 123 is the first position that passes.
    QVERIFY(preview->y() > create->geometry().bottom());
    QVERIFY(dialog->rect().contains(preview->geometry()));

    // A run that writes nothing (the scene is missing) leaves it disabled.
    Convert(*dialog, scenes_->File("missing.3ds"));
    QVERIFY(!preview->isEnabled());
    QVERIFY(!dialog->previewWindow());

    Convert(*dialog, FigureScene());
    QVERIFY(preview->isEnabled());
    // Full paths, in the order of the scene's meshes. Without the template box ticked, no UNI is
    // among them.
    QCOMPARE(dialog->lastRunFiles(),
             (std::vector<std::string>{out_->File("figureBody.SRF"), out_->File("figureHead.SRF")}));
  }

  void previewListsTheRunsFilesAndDrawsTheOneSelected() {
    auto dialog = Start();
    // Ticking this adds figure.UNI to the run, the third row below.
    Box(*dialog, kIdGenTemplate)->setChecked(true);
    Convert(*dialog, FigureScene());
    PreviewWindow& window = OpenPreview(*dialog);
    QVERIFY(!window.isModal());
    QVERIFY(window.isWindow());
    // The rows selected further down rely on this order: 1 is the head, 2 the UNI.
    QCOMPARE(Names(window.fileList()), (QStringList{"figureBody.SRF", "figureHead.SRF", "figure.UNI"}));
    // The first file is selected and drawn.
    QCOMPARE(window.fileList().currentRow(), 0);
    QVERIFY(window.canvas().isVisible());
    QVERIFY(DrawnPixels(window.canvas().picture()) > 1000);
    // No variants: no variant list.
    QVERIFY(!window.variantList().isVisible());
    QVERIFY(!window.blendSlider().isVisible());

    // A UNI is drawn assembled, its text one tab away.
    window.fileList().setCurrentRow(2);
    QVERIFY(window.canvas().isVisible());
    QVERIFY(window.assemblyTabs().isVisible());
    QVERIFY(DrawnPixels(window.canvas().picture()) > 1000);
    window.assemblyTabs().setCurrentIndex(1);
    QVERIFY(window.textView().isVisible());
    QVERIFY(window.textView().toPlainText().startsWith(QStringLiteral("TEMPLATE")));
    // Going back to an SRF while the text tab is open must bring the canvas back and hide the
    // tabs.
    window.fileList().setCurrentRow(1);
    QVERIFY(window.canvas().isVisible());
    QVERIFY(!window.assemblyTabs().isVisible());
  }

  void dragTurnsTheThreeQuarterViewAndTheWheelZooms() {
    auto dialog = Start();
    Convert(*dialog, FigureScene());
    PreviewWindow& window = OpenPreview(*dialog);
    PreviewCanvas& canvas = window.canvas();
    const QImage before = canvas.picture();
    const float yaw = canvas.yaw(), pitch = canvas.pitch();
    const QPoint from(canvas.width() / 2, canvas.height() / 2);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&canvas, from + QPoint(40, 20));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 20));
    // Dragging right only has to change the yaw, in either direction, while dragging down has to
    // raise the pitch.
    QVERIFY(canvas.yaw() != yaw);
    QVERIFY(canvas.pitch() > pitch);
    const QImage turned = canvas.picture();
    QVERIFY(turned != before);

    const float zoom = canvas.zoom();
    Wheel(canvas, 120);
    QVERIFY(canvas.zoom() > zoom);
    // One notch in and two out end below the starting zoom, not back at it, so the comparison with
    // the first value is strict.
    Wheel(canvas, -240);
    QVERIFY(canvas.zoom() < zoom);
    // The angles have not changed since this picture was taken, so the difference comes from the
    // zoom alone.
    QVERIFY(canvas.picture() != turned);
  }

  void muscleModeFileListsItsVariantsAndBlendsToThem() {
    auto dialog = Start();
    Box(*dialog, kIdMuscleMode)->setChecked(true);
    Convert(*dialog, kExamples + "face/face.3ds");
    QCOMPARE(dialog->lastRunFiles(), std::vector<std::string>{out_->File("face.SRF")});
    PreviewWindow& window = OpenPreview(*dialog);
    QVERIFY(window.variantList().isVisible());
    QCOMPARE(Names(window.variantList()), (QStringList{"(base)", "frown", "smile"}));
    QCOMPARE(window.variantList().currentRow(), 0);
    // The base row has nothing to blend towards.
    QVERIFY(!window.blendSlider().isEnabled());
    const QImage base = window.canvas().picture();

    window.variantList().setCurrentRow(2);
    QVERIFY(window.blendSlider().isEnabled());
    // Selecting a variant shows it in full, so the picture taken next is the pure smile.
    QCOMPARE(window.blendSlider().value(), window.blendSlider().maximum());
    const QImage smile = window.canvas().picture();
    QVERIFY(smile != base);
    // Halfway must differ from both ends, which rules out a slider that is ignored as well as one
    // that jumps to the base.
    window.blendSlider().setValue(window.blendSlider().maximum() / 2);
    const QImage half = window.canvas().picture();
    QVERIFY(half != smile);
    QVERIFY(half != base);
  }

  void dialogKeepsWorkingAndTheListFollowsTheNextRun() {
    auto dialog = Start();
    Convert(*dialog, FigureScene());
    PreviewWindow& window = OpenPreview(*dialog);
    // Not row 0, so that the selection falling back to row 0 after the next run shows as a change.
    window.fileList().setCurrentRow(1);  // figureHead.SRF
    // With the window open, "Create!" runs a building and the list follows.
    Box(*dialog, kIdGenBldg)->setChecked(true);
    Convert(*dialog, kExamples + "house/house.3ds");
    QVERIFY(dialog->logText().find(">>Import & creation successful") != std::string::npos);
    QVERIFY(window.isVisible());
    QCOMPARE(Names(window.fileList()), (QStringList{"housetable.SRF", "housechimney.SRF", "house.Bldg"}));
    QCOMPARE(window.fileList().currentRow(), 0);
    window.fileList().setCurrentRow(2);
    QVERIFY(window.canvas().isVisible());
    QVERIFY(DrawnPixels(window.canvas().picture()) > 1000);

    // The same file stays selected across runs, read again.
    Convert(*dialog, kExamples + "house/house.3ds");
    // Row 2 and not 0: the selection is kept when its file is in the new list too, unlike
    // figureHead.SRF above.
    QCOMPARE(window.fileList().currentRow(), 2);
    QCOMPARE(window.document().kind, preview::DocumentKind::Building);
    // "Preview..." again raises the same window.
    QTest::mouseClick(Button(*dialog, kIdPreview), Qt::LeftButton);
    QCOMPARE(dialog->previewWindow(), &window);
  }

  void unreadableFileShowsWhatIsWrong() {
    auto dialog = Start();
    Convert(*dialog, FigureScene());
    PreviewWindow& window = OpenPreview(*dialog);
    WriteBytes(out_->File("figureHead.SRF"), "cut");
    // A copy, so the argument cannot be the window's own list while SetFiles replaces it. Passing
    // the same names again makes the window take up the file changed on disk.
    std::vector<std::string> files = window.files();
    window.SetFiles(files);
    window.fileList().setCurrentRow(1);
    QCOMPARE(window.document().kind, preview::DocumentKind::Unreadable);
    QVERIFY(window.textView().isVisible());
    QVERIFY(window.textView().toPlainText().contains(QString::fromStdString(out_->File("figureHead.SRF"))));
  }
};

}  // namespace brix::gui::test

// The macro supplies main() with a QApplication. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(brix::gui::test::PreviewWindowTest)
#include "preview_window_test.moc"
