// The main dialog of brix.exe, opened modeless and driven with window
// messages: the fields it starts with, a run started with "Create!" and
// what it writes, logs and stores in the registry, a second start that
// reads the settings back, and a refused run's message box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/control_ids.h"
#include "app/settings_store.h"
#include "app/win32/brix_dlg.h"
// After the Windows headers brix_dlg.h brings.
#include <commctrl.h>
#include "common/host.h"
#include "tests/app/scoped_settings.h"
#include "tests/support/scene_builder.h"
#include "tests/win32/win32_test_support.h"

namespace brix {
namespace {

using namespace gui;
using namespace test;

struct Box {
  std::string caption;
  std::string text;
  MessageIcon icon;
};

class MainDialogTest : public ::testing::Test {
protected:
  // A dialog whose boxes are recorded, not shown; JointInfo.txt in exeDir.
  std::unique_ptr<win32::CBrixDlg> Start() {
    auto dialog = std::make_unique<win32::CBrixDlg>(exeDir.path());
    dialog->host().showBox = [this](HWND, std::string_view caption, std::string_view text, MessageIcon icon) {
      boxes.push_back({std::string(caption), std::string(text), icon});
    };
    EXPECT_TRUE(dialog->CreateModeless(nullptr));
    return dialog;
  }
  std::string OneBoxScene(const std::string& name) {
    const std::string path = work.File(name);
    WriteBytes(path, SceneBuilder().Mesh(BoxMesh("Body", {0, 0, 0}, {1, 2, 3})).Build());
    return path;
  }

  ScopedSettings settings;
  TempDir exeDir;
  TempDir work;
  std::vector<Box> boxes;
};

TEST_F(MainDialogTest, AFirstStartShowsTheDefaults) {
  auto dialog = Start();
  EXPECT_EQ(TextOf(dialog->window()), "Tarvel Brix");
  EXPECT_EQ(dialog->logPane().text(), "Ready\r\n");
  EXPECT_EQ(TextOf(dialog->Control(kIdLog)), "Ready\r\n");
  EXPECT_TRUE(Ticked(dialog->Control(kIdGenSrf)));
  for (int id : {kIdGenTemplate, kIdUseJointInfo, kIdMuscleMode, kIdGenFurn, kIdGenBldg})
    EXPECT_FALSE(Ticked(dialog->Control(id))) << id;
  EXPECT_EQ(TextOf(dialog->Control(kIdSoulClass)), "SoulFurniture");
  EXPECT_EQ(TextOf(dialog->Control(kIdInputPath)), "");
  EXPECT_FALSE(Enabled(dialog->Control(kIdPreview)));
  EXPECT_EQ(dialog->jointInfoPath(), exeDir.path() + "JointInfo.txt");
  // The browse buttons sit at the right end of their edits.
  RECT edit{};
  RECT button{};
  ::GetWindowRect(dialog->Control(kIdInputPath), &edit);
  ::GetWindowRect(dialog->fileBrowse().button(), &button);
  EXPECT_EQ(button.left, edit.right);
  EXPECT_EQ(button.top, edit.top);
  EXPECT_EQ(TextOf(dialog->fileBrowse().button()), "...");
  // Nothing is stored until a run.
  EXPECT_FALSE(settings.Stored());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainDialogTest, TheNamePrefixFollowsTheInputPath) {
  auto dialog = Start();
  SetText(dialog->Control(kIdInputPath), work.File("desk.3ds"));
  EXPECT_EQ(TextOf(dialog->Control(kIdNamePrefix)), "desk");
  // A prefix typed by hand is replaced with the next change of the file.
  SetText(dialog->Control(kIdNamePrefix), "mine");
  SetText(dialog->Control(kIdInputPath), "C:\\K\xC3\xBC" "che\\chair.3ds");
  EXPECT_EQ(TextOf(dialog->Control(kIdNamePrefix)), "chair");
}

TEST_F(MainDialogTest, CreateRunsTheConversionLogsItAndStoresTheSettings) {
  const std::string scene = OneBoxScene("chair.3ds");
  {
    auto dialog = Start();
    SetText(dialog->Control(kIdInputPath), scene);
    SetText(dialog->Control(kIdOutputDir), work.path());
    Tick(dialog->Control(kIdGenTemplate), true);
    Click(dialog->Control(kIdCreate));

    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
    const std::string log = dialog->logPane().text();
    EXPECT_TRUE(log.starts_with("Ready\r\nReading " + scene + "\r\n")) << log;
    EXPECT_NE(log.find("Contains 1 meshes\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Writing SRF '"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(">>Import & creation successful\r\n")) << log;
    // The control shows the log byte for byte.
    EXPECT_EQ(TextOf(dialog->Control(kIdLog)), log);
    EXPECT_TRUE(FileExists(work.File("chairBody.SRF")));
    EXPECT_TRUE(FileExists(work.File("chair.UNI")));
    EXPECT_FALSE(dialog->running());
    EXPECT_TRUE(Enabled(dialog->Control(kIdPreview)));
    EXPECT_EQ(dialog->lastRunFiles().size(), 2u);

    EXPECT_EQ(ReadSetting("Selections", "LastImported3DS", nullptr), scene);
    dialog->End(IDCANCEL);
    EXPECT_EQ(dialog->window(), nullptr);
  }
  // A second start reads them back; Muscle Mode starts clear.
  WriteSetting("Selections", "MuscleMode", "1");
  auto second = Start();
  EXPECT_EQ(TextOf(second->Control(kIdOutputDir)), work.path());
  EXPECT_TRUE(Ticked(second->Control(kIdGenSrf)));
  EXPECT_TRUE(Ticked(second->Control(kIdGenTemplate)));
  EXPECT_FALSE(Ticked(second->Control(kIdMuscleMode)));
  EXPECT_EQ(TextOf(second->Control(kIdInputPath)), "");
  EXPECT_EQ(second->fileBrowse().StartingPoint(), scene);
  EXPECT_EQ(second->logPane().text(), "Ready\r\n");
}

TEST_F(MainDialogTest, TextsOfAnyScriptReachTheRegistryAndComeBack) {
  WriteSetting("Selections", "LastOutputDir", "D:\\K\xC3\xBC" "che\\Assets\\");
  WriteSetting("Selections", "GenSRF", "0");
  WriteSetting("Selections", "GenBldg", "1");
  auto dialog = Start();
  EXPECT_EQ(TextOf(dialog->Control(kIdOutputDir)), "D:\\K\xC3\xBC" "che\\Assets\\");
  EXPECT_FALSE(Ticked(dialog->Control(kIdGenSrf)));
  EXPECT_TRUE(Ticked(dialog->Control(kIdGenBldg)));
}

TEST_F(MainDialogTest, AFailedRunLogsItsFailure) {
  const std::string missing = work.File("missing.3ds");
  auto dialog = Start();
  SetText(dialog->Control(kIdInputPath), missing);
  SetText(dialog->Control(kIdOutputDir), work.path());
  Click(dialog->Control(kIdCreate));
  EXPECT_TRUE(dialog->logPane().text().ends_with(">>Import or creation FAILED!\r\n")) << dialog->logPane().text();
  EXPECT_EQ(TextOf(dialog->Control(kIdLog)), dialog->logPane().text());
  // The settings are stored also when the run fails.
  EXPECT_EQ(ReadSetting("Selections", "LastImported3DS", nullptr), missing);
}

TEST_F(MainDialogTest, WhileARunWorksNoCommandIsTakenAndABoxSeesTheLogSoFar) {
  const std::string scene = OneBoxScene("chair.3ds");
  auto dialog = Start();
  SetText(dialog->Control(kIdInputPath), scene);
  // A folder that is not there: the file cannot be written.
  SetText(dialog->Control(kIdOutputDir), work.File("missing\\"));
  bool sawRun = false;
  std::string shownBeforeBox;
  dialog->host().showBox = [&](HWND owner, std::string_view caption, std::string_view text, MessageIcon icon) {
    boxes.push_back({std::string(caption), std::string(text), icon});
    EXPECT_EQ(owner, dialog->window());
    sawRun = dialog->running();
    shownBeforeBox = TextOf(dialog->Control(kIdLog));
    // A second "Create!" and the other commands are not taken meanwhile.
    Click(dialog->Control(kIdCreate));
    Click(dialog->Control(kIdEditJointInfo));
    ::SendMessageW(dialog->window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  Click(dialog->Control(kIdCreate));
  ASSERT_FALSE(boxes.empty());
  EXPECT_TRUE(sawRun);
  EXPECT_EQ(boxes[0].caption, "File Error") << boxes[0].text;
  EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
  EXPECT_TRUE(shownBeforeBox.starts_with("Ready\r\nReading " + scene + "\r\n")) << shownBeforeBox;
  EXPECT_NE(shownBeforeBox.find("Writing SRF '"), std::string::npos) << shownBeforeBox;
  // One run, one closing line; the window is still there.
  const std::string log = dialog->logPane().text();
  EXPECT_EQ(log.find(">>"), log.rfind(">>")) << log;
  EXPECT_NE(dialog->window(), nullptr);
  EXPECT_FALSE(dialog->running());
  EXPECT_FALSE(FileExists(exeDir.File("JointInfo.txt")));
}

TEST_F(MainDialogTest, PreviewShowsTheFilesOfTheLastRunAsTheirPictures) {
  const std::string scene = OneBoxScene("chair.3ds");
  auto dialog = Start();
  SetText(dialog->Control(kIdInputPath), scene);
  SetText(dialog->Control(kIdOutputDir), work.path());
  Tick(dialog->Control(kIdGenTemplate), true);
  Click(dialog->Control(kIdCreate));
  ASSERT_TRUE(Enabled(dialog->Control(kIdPreview)));
  Click(dialog->Control(kIdPreview));
  win32::PreviewWindow* preview = dialog->previewWindow();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->window(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(preview->window()));
  EXPECT_EQ(TextOf(preview->window()), "Brix Preview");
  EXPECT_EQ(preview->files(), dialog->lastRunFiles());
  EXPECT_EQ(::SendMessageW(preview->fileList(), LB_GETCOUNT, 0, 0), 2);
  // The first file is selected and drawn: the surface's sheet.
  EXPECT_EQ(preview->document().kind, preview::DocumentKind::Surface);
  EXPECT_FALSE(preview->picture().empty());
  EXPECT_FALSE(::IsWindowVisible(preview->textView()));
  // The UNI is drawn assembled.
  preview->SelectFile(1);
  EXPECT_EQ(preview->document().kind, preview::DocumentKind::Assembly);
  EXPECT_FALSE(preview->picture().empty());
  // Its tabs show the assembly's picture or its text.
  EXPECT_TRUE(::IsWindowVisible(preview->assemblyTabs()));
  const auto chooseTab = [&](int tab) {
    ::SendMessageW(preview->assemblyTabs(), TCM_SETCURSEL, tab, 0);
    NMHDR change{preview->assemblyTabs(), 5, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(preview->window(), WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&change));
  };
  chooseTab(1);
  EXPECT_TRUE(::IsWindowVisible(preview->textView()));
  EXPECT_TRUE(preview->picture().empty());
  EXPECT_FALSE(TextOf(preview->textView()).empty());
  chooseTab(0);
  EXPECT_FALSE(::IsWindowVisible(preview->textView()));
  EXPECT_FALSE(preview->picture().empty());
  // Dragging turns the drawing and the wheel zooms it, as on Linux.
  const preview::Image assembled = preview->picture();
  ::SendMessageW(preview->window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
  ::SendMessageW(preview->window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(440, 310));
  ::SendMessageW(preview->window(), WM_LBUTTONUP, 0, MAKELPARAM(440, 310));
  const preview::Image turned = preview->picture();
  EXPECT_NE(turned, assembled);
  ::SendMessageW(preview->window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(400, 300));
  EXPECT_NE(preview->picture(), turned);
  // The dialog goes on taking commands; a new run updates the list.
  Click(dialog->Control(kIdCreate));
  EXPECT_EQ(preview->files(), dialog->lastRunFiles());
  EXPECT_EQ(preview->document().kind, preview::DocumentKind::Assembly);
}

// Ends the About box (once it is up) from a timer of the modal loop, and
// counts the boxes it ended.
int aboutBoxesClosed = 0;
void CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR timer, DWORD) {
  if (HWND about = ::FindWindowW(L"#32770", L"About Brix")) {
    ::KillTimer(nullptr, timer);
    ++aboutBoxesClosed;
    ::SendMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

TEST_F(MainDialogTest, TheWindowMenuAndF1OpenTheAboutBox) {
  auto dialog = Start();
  HMENU menu = ::GetSystemMenu(dialog->window(), FALSE);
  wchar_t item[64] = {};
  ASSERT_GT(::GetMenuStringW(menu, win32::kIdmAbout, item, 64, MF_BYCOMMAND), 0);
  EXPECT_EQ(win32::Utf8(item), "&About Brix...");

  aboutBoxesClosed = 0;
  ::SetTimer(nullptr, 0, 50, &CloseAboutBox);
  ::SendMessageW(dialog->window(), WM_SYSCOMMAND, win32::kIdmAbout, 0);
  EXPECT_EQ(aboutBoxesClosed, 1);
  // F1 comes to the dialog as WM_HELP.
  ::SetTimer(nullptr, 0, 50, &CloseAboutBox);
  HELPINFO help{};
  help.cbSize = sizeof(help);
  ::SendMessageW(dialog->window(), WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  EXPECT_EQ(aboutBoxesClosed, 2);
  EXPECT_TRUE(::IsWindowEnabled(dialog->window()));
}

}  // namespace
}  // namespace brix
