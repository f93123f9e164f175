// The dialog's scene formats, from the one table: the file chooser's filter
// (the same string in the Qt and the Win32 dialog) and the dialog's --help
// name every format the build reads, and none it does not.
#include <QProcess>
#include <QTest>
#include <string>

#include "app/dialogs/main_dialog_start.h"
#include "scene/assimp/assimp_scene.h"
#include "scene/scene_formats.h"

namespace brix::gui::test {
namespace {

class SceneFormatsTest : public QObject {
  Q_OBJECT

private slots:
  void fileFilterHasOneEntryPerFormat() {
    const std::string filter = InputFileFilter();
    QCOMPARE(filter,
             AssimpScenesRead()
                 ? std::string("Scenes (*.3ds;*.gltf;*.glb;*.obj;*.fbx;*.dae)|*.3ds;*.gltf;*.glb;*.obj;*.fbx;*.dae|"
                               "3DS files (*.3ds)|*.3ds|glTF files (*.gltf;*.glb)|*.gltf;*.glb|OBJ files (*.obj)|*.obj|"
                               "FBX files (*.fbx)|*.fbx|Collada files (*.dae)|*.dae|All Files (*.*)|*.*||")
                 : std::string("Scenes (*.3ds;*.gltf;*.glb;*.obj)|*.3ds;*.gltf;*.glb;*.obj|3DS files (*.3ds)|*.3ds|"
                               "glTF files (*.gltf;*.glb)|*.gltf;*.glb|OBJ files (*.obj)|*.obj|All Files (*.*)|*.*||"));
    for (const SceneFormatRow& row : SceneFormatTable()) {
      const std::string entry = std::string(row.filterName) + " files (";
      QVERIFY2((filter.find(entry) != std::string::npos) == row.read, entry.c_str());
    }
  }

  void helpNamesTheFormatsOfTheBuild() {
    QProcess dialog;
    dialog.start(QStringLiteral(BRIX_DIALOG_PATH), {QStringLiteral("--help")});
    QVERIFY(dialog.waitForFinished(30000));
    QCOMPARE(dialog.exitCode(), 0);
    const std::string help = dialog.readAllStandardOutput().toStdString();
    const std::string introduction =
        AssimpScenesRead()
            ? "The Brix dialog: converts a scene (3D Studio .3ds, glTF 2.0 .gltf/.glb, Wavefront .obj,\n"
              "FBX .fbx, Collada .dae) into the engine's asset files (SRF, UNI, .Furn, .Bldg, or an SRF\n"
              "file with muscle variants), as brix-convert does from the command line.\n\n"
            : "The Brix dialog: converts a scene (3D Studio .3ds, glTF 2.0 .gltf/.glb, Wavefront .obj) into\n"
              "the engine's asset files (SRF, UNI, .Furn, .Bldg, or an SRF file with muscle variants), as\n"
              "brix-convert does from the command line.\n\n";
    QCOMPARE(help.substr(0, help.find("\nPick the scene") + 1), "Usage: brix [options]\n" + introduction);
    for (const SceneFormatRow& row : SceneFormatTable())
      for (std::string_view extension : RowExtensions(row))
        QVERIFY2((help.find(std::string(extension)) != std::string::npos) == row.read, std::string(extension).c_str());
  }
};

}  // namespace
}  // namespace brix::gui::test

QTEST_GUILESS_MAIN(brix::gui::test::SceneFormatsTest)
#include "scene_formats_test.moc"
