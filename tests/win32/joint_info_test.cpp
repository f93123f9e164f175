// The Joint Info Editor of brix.exe: JointInfo.txt shown with its line
// breaks, saved whole and atomically with CR LF on OK, untouched on Cancel,
// and where it lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/dialogs/control_ids.h"
#include "app/dialogs/joint_info_text.h"
#include "app/win32/brix_dlg.h"
#include "app/win32/joint_info.h"
#include "common/host.h"
#include "tests/app/scoped_settings.h"
#include "tests/support/scene_builder.h"
#include "tests/win32/win32_test_support.h"

namespace brix {
namespace {

using namespace gui;
using namespace test;

const std::string kShoulder = "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90";
const std::string kElbow = "lft_uprarm, lft_lowarm, LeftElbow, -, +, +, 0, 90, 0, 0, 0, 0";

struct EditorVisit {
  bool opened = false;
  std::string shown;  // the edit control's text, CR LF line breaks
};

// Runs the editor modeless in place of its modal loop: records what it
// shows, types edited when given, and ends it with OK or Cancel.
EditorVisit RunEditor(const std::string& path, JointDescList& list, const std::optional<std::string>& edited, bool ok) {
  EditorVisit visit;
  win32::EditJointDescriptions(DiscardingHost(), nullptr, path, list, [&](win32::CJointInfoDlg& dialog, HWND owner) {
    EXPECT_TRUE(dialog.CreateModeless(owner));
    visit.opened = true;
    EXPECT_EQ(TextOf(dialog.window()), "Joint Info Editor");
    visit.shown = TextOf(dialog.Control(kIdJointInfoText));
    if (edited) SetText(dialog.Control(kIdJointInfoText), *edited);
    ::SendMessageW(dialog.window(), WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(dialog.window(), nullptr);
    return static_cast<INT_PTR>(ok ? IDOK : IDCANCEL);
  });
  return visit;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(JointInfoTest, OkSavesWithCrLfAtomicallyAndReloadsAtOnce) {
  TempDir dir;
  const std::string path = dir.File("JointInfo.txt");
  WriteBytes(path, kShoulder + "\r\n");
  JointDescList list;
  ASSERT_TRUE(LoadJointDescs(list, path));
  ASSERT_EQ(list.size(), 1u);

  EditorVisit visit = RunEditor(path, list, kShoulder + "\r\n" + kElbow + "\r\n", true);
  EXPECT_EQ(visit.shown, kShoulder + "\r\n");
  EXPECT_EQ(ReadBytes(path), kShoulder + "\r\n" + kElbow + "\r\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].jointName, "LeftElbow");
  EXPECT_TRUE(list[1].negateX);
  // Replaced whole: nothing temporary left beside it.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"JointInfo.txt"});
}

TEST(JointInfoTest, CancelChangesNothing) {
  TempDir dir;
  const std::string path = dir.File("JointInfo.txt");
  const std::string bytes = kShoulder + "\r\n";
  WriteBytes(path, bytes);
  JointDescList list;
  ASSERT_TRUE(LoadJointDescs(list, path));
  RunEditor(path, list, "garbage\r\n", false);
  EXPECT_EQ(ReadBytes(path), bytes);
  EXPECT_EQ(list.size(), 1u);
}

TEST(JointInfoTest, AMissingFileIsCreatedEmpty) {
  TempDir dir;
  const std::string path = dir.File("sub\\JointInfo.txt");
  JointDescList list;
  EditorVisit visit = RunEditor(path, list, std::nullopt, false);
  EXPECT_TRUE(visit.opened);
  EXPECT_EQ(visit.shown, "");
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadBytes(path), "");
}

TEST(JointInfoTest, SavingUnchangedKeepsTheBytes) {
  std::string longText;
  while (longText.size() < 200000) longText += kShoulder + "\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR LF lines", "a, b, J, +, +, +, 1, 2, 3, 4, 5, 6\r\nsecond\r\n\r\nlast"},
      {"tabs and blanks", "\tx  y \r\n \r\n"},
      {"UTF-8", "h\xc3\xbc" "fte, s\xc3\xa4ule\r\n"},
      {"not UTF-8", "h\xfc" "fte, \xa0s\xe4ule\r\n\xff\r\n"},
      {"long", longText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("JointInfo.txt");
    WriteBytes(path, c.bytes);
    JointDescList list;
    EditorVisit visit = RunEditor(path, list, std::nullopt, true);
    EXPECT_TRUE(visit.opened);
    EXPECT_EQ(ReadBytes(path), c.bytes);
  }
}

TEST(JointInfoTest, LineEndsAreTranslatedBothWays) {
  // Each CR LF is one line break; a lone LF is one too and is saved as CR
  // LF, as every text file of the program.
  gui::JointInfoText text = gui::DecodeJointInfo("a\r\nb\nc\r\r\n");
  EXPECT_EQ(text.text, "a\nb\nc\r\n");
  EXPECT_FALSE(text.latin1);
  EXPECT_EQ(gui::EncodeJointInfo(text), "a\nb\nc\r\n");
  // Latin-1 is shown as its characters and saved as Latin-1 again.
  text = gui::DecodeJointInfo("h\xfc" "fte");
  EXPECT_TRUE(text.latin1);
  EXPECT_EQ(text.text, "h\xc3\xbc" "fte");
  EXPECT_EQ(gui::EncodeJointInfo(text), "h\xfc" "fte");
}

TEST(JointInfoTest, ItLivesBesideTheProgramOrInTheUsersApplicationData) {
  TempDir exeDir;
  TempDir appData;
  EXPECT_EQ(win32::JointInfoPathFor(exeDir.path(), appData.path()), exeDir.path() + "JointInfo.txt");
  // A folder that cannot be written, as an installed program's.
  EXPECT_EQ(win32::JointInfoPathFor(exeDir.File("missing"), appData.path()),
            appData.path() + "Tarvel\\Brix\\JointInfo.txt");
  EXPECT_EQ(Entries(exeDir.path()), std::vector<std::string>{});
}

TEST(JointInfoTest, TheMainDialogsButtonEditsItsFile) {
  ScopedSettings settings;
  TempDir exeDir;
  WriteBytes(exeDir.File("JointInfo.txt"), kShoulder + "\r\n");
  win32::CBrixDlg main(exeDir.path());
  bool opened = false;
  main.runJointInfoEditor = [&](win32::CJointInfoDlg& dialog, HWND owner) {
    opened = true;
    EXPECT_TRUE(dialog.CreateModeless(owner));
    SetText(dialog.Control(kIdJointInfoText), kShoulder + "\r\n" + kElbow + "\r\n");
    ::SendMessageW(dialog.window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return static_cast<INT_PTR>(IDOK);
  };
  ASSERT_TRUE(main.CreateModeless(nullptr));
  EXPECT_EQ(main.jointDescs().size(), 1u);
  Click(main.Control(kIdEditJointInfo));
  EXPECT_TRUE(opened);
  EXPECT_EQ(main.jointDescs().size(), 2u);
  EXPECT_EQ(ReadBytes(exeDir.File("JointInfo.txt")), kShoulder + "\r\n" + kElbow + "\r\n");
  EXPECT_EQ(main.logPane().text(), "Ready\r\n");
}

}  // namespace
}  // namespace brix
