// The main dialog's behaviour through its controller, with a view without a
// window: the start-up and its settings, the name prefix, "Create!" and
// what surrounds a run, the commands no run lets through, the preview's
// files and the Joint Info Editor's command.
#include "app/dialogs/main_dialog_controller.h"

#include <gtest/gtest.h>

#include "app/dialogs/main_dialog_start.h"
#include "app/settings_store.h"
#include "tests/app/fake_main_dialog_view.h"
#include "tests/app/scoped_settings.h"
#include "tests/support/scene_builder.h"
#include "tests/support/joint_lines.h"

namespace brix {
namespace {

using namespace gui;
using namespace test;
using Paths = std::vector<std::string>;


std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class MainDialogControllerTest : public testing::Test {
protected:
  // The start-up as the front ends run it; the file chooser's start.
  std::string Start() {
    view.controller.WriteControls();
    std::string startingFile = view.controller.StartFields();
    view.controller.FinishStart(exeDir.path());
    return startingFile;
  }
  std::string OneBoxScene(const std::string& name) {
    const std::string path = work.File(name);
    WriteBytes(path, SceneBuilder().Mesh(BoxMesh("Body", {0, 0, 0}, {1, 2, 3})).Build());
    return path;
  }
  const std::string& log() const { return view.controller.log().text(); }

  ScopedSettings settings;
  TempDir exeDir;
  TempDir work;
  FakeMainDialogView view;
  MainDialogController& controller = view.controller;
};

TEST_F(MainDialogControllerTest, AFirstStartShowsTheDefaultsAndStoresNothing) {
  EXPECT_EQ(Start(), "");
  EXPECT_EQ(view.texts[kIdInputPath], "");
  EXPECT_EQ(view.texts[kIdOutputDir], "");
  EXPECT_EQ(view.texts[kIdNamePrefix], "");
  EXPECT_EQ(view.texts[kIdSoulClass], "SoulFurniture");
  EXPECT_TRUE(view.checks[kIdGenSrf]);
  for (int id : {kIdGenTemplate, kIdUseJointInfo, kIdMuscleMode, kIdGenFurn, kIdGenBldg}) {
    EXPECT_FALSE(view.checks[id]) << id;
  }
  EXPECT_EQ(log(), "Ready\r\n");
  EXPECT_EQ(view.shownLog, "Ready\r\n");
  EXPECT_EQ(controller.jointInfoPath(), exeDir.File("JointInfo.txt"));
  EXPECT_TRUE(controller.jointDescs().empty());
  EXPECT_TRUE(controller.lastRunFiles().empty());
  EXPECT_FALSE(settings.Stored());
  // The view's host is the log sink of the runs: each text is shown and
  // scrolled to.
  const int scrolls = view.scrolls;
  view.host().AppendLog("More\r\n");
  EXPECT_EQ(view.shownLog, "Ready\r\nMore\r\n");
  EXPECT_EQ(view.scrolls, scrolls + 1);
}

TEST_F(MainDialogControllerTest, TheStartReadsTheSettingsAndTheFlagsByTheirFirstCharacter) {
  WriteSetting("Selections", "LastImported3DS", "/models/chair.3ds");
  WriteSetting("Selections", "LastOutputDir", "/out/");
  WriteSetting("Selections", "GenSRF", "");  // empty is clear, whatever the default
  WriteSetting("Selections", "GenTemplate", "1x");
  WriteSetting("Selections", "UseJointInfo", " 1");
  WriteSetting("Selections", "GenFurn", "10");
  WriteSetting("Selections", "GenBldg", "0");
  WriteSetting("Selections", "MuscleMode", "1");
  // The file field starts empty; its chooser opens at the last file.
  EXPECT_EQ(Start(), "/models/chair.3ds");
  EXPECT_EQ(view.texts[kIdInputPath], "");
  EXPECT_EQ(view.texts[kIdOutputDir], "/out/");
  EXPECT_FALSE(view.checks[kIdGenSrf]);
  EXPECT_TRUE(view.checks[kIdGenTemplate]);
  EXPECT_FALSE(view.checks[kIdUseJointInfo]);
  EXPECT_TRUE(view.checks[kIdGenFurn]);
  EXPECT_FALSE(view.checks[kIdGenBldg]);
  // Muscle Mode and the soul class are never taken from the settings.
  EXPECT_FALSE(view.checks[kIdMuscleMode]);
  EXPECT_EQ(view.texts[kIdSoulClass], "SoulFurniture");
}

TEST_F(MainDialogControllerTest, JointDescriptionsAreLoadedAtTheStart) {
  WriteBytes(exeDir.File("JointInfo.txt"), kShoulder + "\r\n");
  Start();
  ASSERT_EQ(controller.jointDescs().size(), 1u);
  EXPECT_EQ(controller.jointDescs()[0].jointName, "LeftShoulder");
}

TEST_F(MainDialogControllerTest, TheNamePrefixFollowsTheInputPath) {
  const struct {
    const char* name;
    std::string path;
    std::string prefix;
  } cases[] = {
      {"file", "/models/chair.3ds", "chair"},
      {"two dots", "/models/a.b.3ds", "a.b"},
      {"directory", "/models/", ""},
      {"no extension", "/models/chair", "chair"},
      {"backslashes", "C:\\models\\chair.3ds", "chair"},
      {"empty", "", ""},
      {"long name", "/m/" + std::string(300, 'n') + ".3ds", std::string(255, 'n')},
      // At most 255 bytes, not cutting a character apart.
      {"long name ending in a character of two bytes",
       "C:\\K\xC3\xBC"
       "che\\" +
           std::string(254, 'x') + "\xC3\xA9.3ds",
       std::string(254, 'x')},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.WriteText(kIdNamePrefix, "typed");
    view.WriteText(kIdInputPath, "x.3ds");
    EXPECT_EQ(view.texts[kIdNamePrefix], "x");
    view.WriteText(kIdInputPath, c.path);
    EXPECT_EQ(view.texts[kIdNamePrefix], c.prefix);
    EXPECT_EQ(controller.fields().namePrefix, c.prefix);
  }
}

TEST_F(MainDialogControllerTest, ASceneNamedOnTheCommandLineFillsTheSceneField) {
  const struct {
    std::vector<std::string> arguments;
    std::string scene;
  } cases[] = {
      {{"brix"}, ""},
      {{"brix", "/models/chair.glb"}, "/models/chair.glb"},
      {{"brix", "-style", "x", "chair.3ds"}, "x"},  // Qt takes its own options out first
      {{"brix", "--unknown", "chair.3ds", "other.3ds"}, "chair.3ds"},
      {{"brix", "--", "-odd name.3ds"}, "-odd name.3ds"},
  };
  for (const auto& c : cases) EXPECT_EQ(SceneArgument(c.arguments), c.scene) << c.arguments.size();

  WriteSetting("Selections", "LastOutputDir", "/out/");
  Start();
  controller.OpenScene("/models/chair.glb");
  EXPECT_EQ(view.texts[kIdInputPath], "/models/chair.glb");
  EXPECT_EQ(view.texts[kIdNamePrefix], "chair");
  EXPECT_EQ(controller.fields().inputPath, "/models/chair.glb");
  // The other fields stay as the start showed them, and nothing is stored.
  EXPECT_EQ(view.texts[kIdOutputDir], "/out/");
  EXPECT_TRUE(view.checks[kIdGenSrf]);
  EXPECT_EQ(log(), "Ready\r\n");
}

TEST_F(MainDialogControllerTest, CreateRunsTheConversionLogsItAndStoresTheSettings) {
  const std::string scene = OneBoxScene("chair.3ds");
  Start();
  view.WriteText(kIdInputPath, scene);
  view.WriteText(kIdOutputDir, work.path());
  view.WriteCheck(kIdGenTemplate, true);
  view.events.clear();
  controller.OnCreate();

  EXPECT_TRUE(view.viewHost.boxes.empty()) << view.viewHost.boxes[0].text;
  EXPECT_TRUE(log().starts_with("Ready\r\nReading " + scene + "\r\n")) << log();
  EXPECT_NE(log().find("Contains 1 meshes\r\n"), std::string::npos) << log();
  EXPECT_TRUE(log().ends_with(">>Import & creation successful\r\n")) << log();
  EXPECT_EQ(view.shownLog, log());
  EXPECT_TRUE(FileExists(work.File("chairBody.SRF")));
  EXPECT_TRUE(FileExists(work.File("chair.UNI")));
  // Input is held off around the run, the wait cursor is on while it works
  // (the run nests one of its own) and the log pane knows where it starts
  // and ends.
  EXPECT_EQ(view.events, (std::vector<std::string>{"input blocked", "wait cursor", "log run", "wait cursor",
                                                   "normal cursor", "log run ends", "normal cursor", "input taken"}));
  EXPECT_FALSE(controller.running());
  // The preview's files: what the run wrote, in order.
  const Paths written{work.File("chairBody.SRF"), work.File("chair.UNI")};
  EXPECT_EQ(controller.lastRunFiles(), written);
  EXPECT_TRUE(view.enabled[kIdPreview]);
  EXPECT_EQ(view.previewLists, std::vector<Paths>{written});

  EXPECT_EQ(ReadSetting("Selections", "LastImported3DS", nullptr), scene);
  EXPECT_EQ(ReadSetting("Selections", "LastOutputDir", nullptr), work.path());
  EXPECT_EQ(ReadSetting("Selections", "GenSRF", nullptr), "1");
  EXPECT_EQ(ReadSetting("Selections", "GenTemplate", nullptr), "1");
  EXPECT_EQ(ReadSetting("Selections", "GenFurn", nullptr), "0");
  EXPECT_EQ(ReadSetting("Selections", "MuscleMode", nullptr), "0");
}

TEST_F(MainDialogControllerTest, WhileARunWorksNoCommandIsTaken) {
  const std::string scene = OneBoxScene("chair.3ds");
  Start();
  view.WriteText(kIdInputPath, scene);
  // A folder that is not there: the file cannot be written.
  view.WriteText(kIdOutputDir, work.File("missing/"));
  bool runningDuringBox = false;
  std::string shownBeforeBox;
  view.viewHost.onBox = [&](const RecordedMessage&) {
    runningDuringBox = controller.running();
    shownBeforeBox = view.shownLog;
    controller.OnCreate();
    controller.OnEditJointDescriptions();
    controller.OnAbout();
    controller.OnPreview();
  };
  controller.OnCreate();
  ASSERT_FALSE(view.viewHost.boxes.empty());
  EXPECT_EQ(view.viewHost.boxes[0].caption, "File Error");
  EXPECT_EQ(view.viewHost.boxes[0].icon, MessageIcon::Error);
  EXPECT_TRUE(runningDuringBox);
  EXPECT_TRUE(shownBeforeBox.starts_with("Ready\r\nReading " + scene + "\r\n")) << shownBeforeBox;
  // One run, one closing line, and no other command was taken.
  EXPECT_EQ(Count(log(), ">>"), 1u);
  EXPECT_TRUE(log().ends_with(">>Import or creation FAILED!\r\n"));
  EXPECT_TRUE(view.editorTexts.empty());
  EXPECT_EQ(view.aboutBoxes, 0);
  EXPECT_TRUE(view.previewsShown.empty());
  EXPECT_FALSE(FileExists(exeDir.File("JointInfo.txt")));
  // Afterwards the commands are taken again.
  EXPECT_FALSE(controller.running());
  view.viewHost.onBox = nullptr;
  controller.OnCreate();
  EXPECT_EQ(Count(log(), ">>"), 2u);
  controller.OnAbout();
  EXPECT_EQ(view.aboutBoxes, 1);
}

TEST_F(MainDialogControllerTest, ARefusedRunShowsItsBoxAndStoresNothing) {
  const std::string scene = OneBoxScene("chair.3ds");
  Start();
  view.WriteText(kIdInputPath, scene);
  view.WriteText(kIdOutputDir, work.path());
  view.WriteText(kIdNamePrefix, "..\\outside");
  controller.OnCreate();
  ASSERT_EQ(view.viewHost.boxes.size(), 1u);
  EXPECT_EQ(view.viewHost.boxes[0].caption, "Brix");
  EXPECT_EQ(log(), "Ready\r\n");
  EXPECT_FALSE(settings.Stored());
  EXPECT_FALSE(view.enabled[kIdPreview]);
  EXPECT_TRUE(controller.lastRunFiles().empty());
}

TEST_F(MainDialogControllerTest, AGeneralImportThatWouldMakeNothingShowsItsBoxAndRunsNot) {
  const std::string scene = OneBoxScene("chair.3ds");
  Start();
  view.WriteText(kIdInputPath, scene);
  view.WriteText(kIdOutputDir, work.path());
  view.WriteCheck(kIdGenSrf, false);
  view.WriteCheck(kIdGenTemplate, false);
  view.WriteCheck(kIdUseJointInfo, true);
  controller.OnCreate();
  ASSERT_EQ(view.viewHost.boxes.size(), 1u);
  EXPECT_EQ(view.viewHost.boxes[0].caption, "Brix");
  EXPECT_EQ(view.viewHost.boxes[0].text,
            "Nothing to create: tick \"Create SRF File(s)\" or \"Create Template UNI\", or choose another run.");
  EXPECT_EQ(view.viewHost.boxes[0].icon, MessageIcon::Warning);
  EXPECT_EQ(log(), "Ready\r\n");
  EXPECT_FALSE(settings.Stored());
  EXPECT_FALSE(FileExists(work.File("chairBody.SRF")));
  EXPECT_FALSE(controller.running());

  // Each other run makes something of its own: it runs.
  for (const int run : {kIdGenFurn, kIdGenBldg, kIdMuscleMode}) {
    SCOPED_TRACE(run);
    view.WriteCheck(run, true);
    controller.OnCreate();
    view.WriteCheck(run, false);
    EXPECT_EQ(view.viewHost.boxes.size(), 1u);
  }
  EXPECT_EQ(Count(log(), ">>"), 3u);
}

TEST_F(MainDialogControllerTest, ThePreviewShowsTheFilesOfTheLastRunThatWroteAny) {
  const std::string scene = OneBoxScene("chair.3ds");
  Start();
  // Nothing to preview before a run wrote something.
  controller.OnPreview();
  EXPECT_TRUE(view.previewsShown.empty());

  view.WriteText(kIdInputPath, scene);
  view.WriteText(kIdOutputDir, work.path());
  controller.OnCreate();
  const Paths written{work.File("chairBody.SRF")};
  controller.OnPreview();
  EXPECT_EQ(view.previewsShown, std::vector<Paths>{written});

  // A run that writes nothing leaves the list as it was.
  view.WriteText(kIdInputPath, work.File("missing.3ds"));
  controller.OnCreate();
  EXPECT_TRUE(log().ends_with(">>Import or creation FAILED!\r\n"));
  EXPECT_EQ(controller.lastRunFiles(), written);
  EXPECT_EQ(view.previewLists, std::vector<Paths>{written});
  // The settings are stored also when the run fails.
  EXPECT_EQ(ReadSetting("Selections", "LastImported3DS", nullptr), work.File("missing.3ds"));
}

TEST_F(MainDialogControllerTest, EditJointDescriptionsEditsTheFileBesideTheProgram) {
  WriteBytes(exeDir.File("JointInfo.txt"), kShoulder + "\r\n");
  Start();
  ASSERT_EQ(controller.jointDescs().size(), 1u);
  view.editor = [](std::string& text) {
    text += kElbow + "\n";
    return true;
  };
  controller.OnEditJointDescriptions();
  EXPECT_EQ(view.editorTexts, std::vector<std::string>{kShoulder + "\n"});
  EXPECT_EQ(ReadBytes(exeDir.File("JointInfo.txt")), kShoulder + "\r\n" + kElbow + "\r\n");
  ASSERT_EQ(controller.jointDescs().size(), 2u);
  EXPECT_EQ(controller.jointDescs()[1].jointName, "LeftElbow");
  // Nothing is logged by the editor.
  EXPECT_EQ(log(), "Ready\r\n");
}

}  // namespace
}  // namespace brix
