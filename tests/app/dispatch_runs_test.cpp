// The dispatch over the real runs: each kind of run from a press, on scenes
// of the fixture builder, into an output directory typed without its final
// separator.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/dispatch.h"
#include "app/settings_store.h"
#include "tests/app/fake_dialog.h"
#include "tests/support/output_checks.h"

namespace brix {
namespace {

using namespace test;
using Entries = std::vector<std::string>;

class DispatchRunsTest : public ::testing::Test {
protected:
  DispatchRunsTest() {
    std::filesystem::create_directory(out);
    dialog.controls.soulClass = "SoulFurniture";
  }

  Status Press(const std::string& inputName, const std::string& scene) {
    dialog.controls.inputPath = scenes.File(inputName);
    WriteBytes(dialog.controls.inputPath, scene);
    return RunConversion(run, dialog);
  }
  // The last count lines of the log.
  std::string LastLines(std::size_t count) const {
    const std::string& log = dialog.controlLog;
    std::size_t start = log.size();
    for (std::size_t i = 0; i < count && start > 0; ++i) {
      const std::size_t previous = start >= 3 ? log.rfind("\r\n", start - 3) : std::string::npos;
      start = previous == std::string::npos ? 0 : previous + 2;
    }
    return log.substr(start);
  }

  ScopedConfigHome config;
  TempDir scenes;
  TempDir work;
  std::string out = work.File("out");  // no final separator
  FakeDialog dialog;
  DialogHost host{dialog};
  RunContext run{host};
};

TEST_F(DispatchRunsTest, GeneralImportWithTheDialogsJointDescriptions) {
  SceneBuilder figure;
  figure.Mesh(BoxMesh("body", {-1, -2, 0}, {1, 2, 6}))
      .Mesh(BoxMesh("arm", {1, -0.5f, 4}, {4, 0.5f, 5}))
      .Node({chunk::kObjectNode, "body", 0xFFFF, 0, ""})
      .Node({chunk::kObjectNode, "arm", 0, 1, ""});
  JointDesc elbow;
  elbow.parentName = "body";
  elbow.childName = "arm";
  elbow.jointName = "Elbow";
  dialog.descs.push_back(elbow);
  dialog.controls.outputDir = out;
  dialog.controls.genSrf = true;
  dialog.controls.genTemplate = true;
  dialog.controls.useJointInfo = true;

  ASSERT_EQ(Press("figure.3ds", figure.Build()), S_OK);
  EXPECT_EQ(DirectoryEntries(out), (Entries{"arm.SRF", "body.SRF", "figure.UNI"}));
  EXPECT_NE(ReadBytes(out + "/figure.UNI").find("JOINT Elbow\r\n"), std::string::npos);
  EXPECT_EQ(LastLines(2), "Writing SRF '" + out + "/arm.SRF'\r\n>>Import & creation successful\r\n");
  EXPECT_EQ(dialog.controlLog.rfind("Reading " + scenes.File("figure.3ds") + "\r\n", 0), 0u);

  // Without "Use Joint Descriptions" the joint keeps its made-up name.
  dialog.controls.useJointInfo = false;
  ASSERT_EQ(Press("figure.3ds", figure.Build()), S_OK);
  EXPECT_NE(ReadBytes(out + "/figure.UNI").find("JOINT body_arm\r\n"), std::string::npos);
}

TEST_F(DispatchRunsTest, FurnitureWithoutPrefixIsNamedAfterTheScene) {
  SceneBuilder chair;
  chair.Mesh(BoxMesh("BBOX", {0, -50, 0}, {100, 0, 100})).Mesh(BoxMesh("1seat", {0, -50, 40}, {100, 0, 50}));
  dialog.controls.outputDir = out;
  dialog.controls.genFurn = true;
  dialog.controls.genBldg = true;  // the furniture run wins

  ASSERT_EQ(Press("chair.3ds", chair.Build()), S_OK);
  EXPECT_EQ(DirectoryEntries(out), (Entries{"1seat.SRF", "chair.Furn"}));
  EXPECT_EQ(ReadBytes(out + "/chair.Furn").rfind("ASM chair\r\nCAT FUR\r\nSOUL SoulFurniture\r\n", 0), 0u);
  EXPECT_EQ(LastLines(1), ">>Import & creation successful\r\n");
}

TEST_F(DispatchRunsTest, BuildingWithPrefix) {
  SceneBuilder house;
  house.Mesh(QuadMesh("E1wall", {{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}}));
  dialog.controls.outputDir = out;
  dialog.controls.namePrefix = "villa";
  dialog.controls.genBldg = true;

  ASSERT_EQ(Press("house.3ds", house.Build()), S_OK);
  EXPECT_EQ(DirectoryEntries(out), Entries{"villa.Bldg"});
  EXPECT_EQ(ReadBytes(out + "/villa.Bldg").rfind("BUILDING villa\r\n", 0), 0u);
  EXPECT_NE(dialog.controlLog.find("Creating '" + out + "/villa.Bldg'\r\n"), std::string::npos);
  EXPECT_EQ(LastLines(1), ">>Import & creation successful\r\n");
}

TEST_F(DispatchRunsTest, MuscleModeWritesOneFileNamedByThePrefix) {
  const std::string base = SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {10, 10, 10})).Build();
  WriteBytes(scenes.File("smile.3ds"), SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {10, 10, 12})).Build());
  dialog.controls.outputDir = out;
  dialog.controls.namePrefix = "FACE";
  dialog.controls.muscleMode = true;
  dialog.controls.genFurn = true;

  ASSERT_EQ(Press("base.3ds", base), S_OK);
  EXPECT_EQ(DirectoryEntries(out), Entries{"FACE.SRF"});
  EXPECT_NE(dialog.controlLog.find("Working on muscle " + scenes.File("smile.3ds") + "\r\n"), std::string::npos);
  EXPECT_EQ(LastLines(1), ">>Import & creation successful\r\n");
}

TEST_F(DispatchRunsTest, MuscleModeInTheCurrentDirectory) {
  const std::string base = SceneBuilder().Mesh(BoxMesh("face", {0, 0, 0}, {10, 10, 10})).Build();
  dialog.controls.namePrefix = "FACE";
  dialog.controls.muscleMode = true;
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(out);
  const Status status = Press("base.3ds", base);
  std::filesystem::current_path(saved);
  ASSERT_EQ(status, S_OK);
  EXPECT_EQ(DirectoryEntries(out), Entries{"FACE.SRF"});
}

TEST_F(DispatchRunsTest, AFailedRunStillStoresTheSettings) {
  dialog.controls.inputPath = scenes.File("missing.3ds");
  dialog.controls.outputDir = out;
  dialog.controls.genSrf = false;
  dialog.controls.genBldg = true;
  EXPECT_EQ(RunConversion(run, dialog), E_ACCESSDENIED);
  EXPECT_EQ(dialog.controlLog, "Reading " + scenes.File("missing.3ds") + "\r\n>>Import or creation FAILED!\r\n");
  EXPECT_EQ(ReadSetting("Selections", "LastImported3DS", nullptr), scenes.File("missing.3ds"));
  EXPECT_EQ(ReadSetting("Selections", "LastOutputDir", nullptr), out);
  EXPECT_EQ(ReadSetting("Selections", "GenSRF", "1"), "0");
  EXPECT_EQ(ReadSetting("Selections", "GenBldg", "0"), "1");
  EXPECT_EQ(ReadSetting("Selections", "MuscleMode", nullptr), "0");
  EXPECT_TRUE(DirectoryEntries(out).empty());
}

}  // namespace
}  // namespace brix
