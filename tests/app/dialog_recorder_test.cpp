#include "app/dispatch.h"

#include <gtest/gtest.h>

#include "tests/app/fake_dialog.h"
#include "tests/support/scene_builder.h"

namespace brix {
namespace {

using namespace test;
using Paths = std::vector<std::string>;

// "Create!" with a recorder in the run's context: what the dialog's preview
// lists.
class DialogRecorderTest : public testing::Test {
protected:
  Paths Press(const std::string& scene) {
    RunRecorder recorder;
    dialog.controls.inputPath = scenes.File(scene);
    dialog.controls.outputDir = out.path();
    RunContext run(host);
    run.recorder = &recorder;
    RunConversion(run, dialog);
    return recorder.outputs();
  }

  ScopedConfigHome config;
  TempDir scenes;
  TempDir out;
  FakeDialog dialog;
  DialogHost host{dialog};
};

TEST_F(DialogRecorderTest, EachRunRecordsTheFilesItWroteAndNotTheSettings) {
  WriteBytes(
      scenes.File("figure.3ds"),
      SceneBuilder().Mesh(BoxMesh("body", {0, 0, 0}, {2, 1, 4})).Mesh(BoxMesh("head", {0, 0, 4}, {1, 1, 5})).Build());
  WriteBytes(scenes.File("house.3ds"),
             SceneBuilder()
                 .Mesh(QuadMesh("I1floor", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}))
                 .Mesh(BoxMesh("O1_lamp", {1, 1, 0}, {2, 2, 3}))
                 .Build());
  dialog.controls.genSrf = true;
  dialog.controls.genTemplate = true;
  EXPECT_EQ(Press("figure.3ds"), (Paths{out.File("body.SRF"), out.File("head.SRF"), out.File("figure.UNI")}));
  // The settings were stored, but are no output of the run.
  EXPECT_TRUE(FileExists(config.settingsFile));

  dialog.controls.genBldg = true;
  EXPECT_EQ(Press("house.3ds"), (Paths{out.File("lamp.SRF"), out.File("house.Bldg")}));
  // A run that cannot read its scene writes nothing.
  EXPECT_EQ(Press("missing.3ds"), Paths{});
}

}  // namespace
}  // namespace brix
