// JointInfo.txt: where it lives, and the Joint Info Editor's command that
// opens it, shows its text, saves it whole and atomically with CR LF on OK,
// reloads the descriptions at once and changes nothing on Cancel.
#include "app/dialogs/joint_info_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/dialogs/joint_info_text.h"
#include "common/recording_host.h"
#include "tests/support/scene_builder.h"
#include "tests/support/joint_lines.h"

namespace brix {
namespace {

using namespace gui;
using namespace test;


#ifdef _WIN32
constexpr const char* kUserFolder = "Tarvel\\Brix\\";
#else
constexpr const char* kUserFolder = "Tarvel/Brix/";
#endif

struct EditorVisit {
  bool opened = false;
  std::string shown;
};

// Runs the command; the editor shows its text to the visit, gets edited
// (when given) and is left with OK or Cancel.
EditorVisit RunEditor(const std::string& path, JointDescList& list, const std::optional<std::string>& edited, bool ok,
                      Host& host = DiscardingHost()) {
  EditorVisit visit;
  EditJointDescriptions(host, path, list, [&](std::string& text) {
    visit.opened = true;
    visit.shown = text;
    if (edited) text = *edited;
    return ok;
  });
  return visit;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(JointInfoFileTest, AMissingFileIsCreatedEmptyInAFolderMadeForIt) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    TempDir dir;
    const std::string path = dir.File("Tarvel/Brix/JointInfo.txt");
    JointDescList list;
    EditorVisit visit = RunEditor(path, list, std::nullopt, ok);
    EXPECT_TRUE(visit.opened);
    EXPECT_EQ(visit.shown, "");
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(list.empty());
  }
}

TEST(JointInfoFileTest, OkSavesWithCrLfAtomicallyAndReloadsAtOnce) {
  TempDir dir;
  const std::string path = dir.File("JointInfo.txt");
  WriteBytes(path, kShoulder + "\r\n");
  JointDescList list;
  ASSERT_TRUE(LoadJointDescs(list, path));
  ASSERT_EQ(list.size(), 1u);

  RecordingHost host;
  EditorVisit visit = RunEditor(path, list, kShoulder + "\n" + kElbow + "\n", true, host);
  EXPECT_EQ(visit.shown, kShoulder + "\n");
  EXPECT_EQ(ReadBytes(path), kShoulder + "\r\n" + kElbow + "\r\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].jointName, "LeftElbow");
  EXPECT_TRUE(list[1].negateX);
  // Replaced whole: nothing temporary left beside it, nothing said.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"JointInfo.txt"});
  EXPECT_EQ(host.log, "");
  EXPECT_TRUE(host.messages.empty());
}

TEST(JointInfoFileTest, CancelChangesNothing) {
  TempDir dir;
  const std::string path = dir.File("JointInfo.txt");
  const std::string bytes = kShoulder + "\r\n";
  WriteBytes(path, bytes);
  JointDescList list;
  ASSERT_TRUE(LoadJointDescs(list, path));
  RunEditor(path, list, "garbage\n", false);
  EXPECT_EQ(ReadBytes(path), bytes);
  EXPECT_EQ(list.size(), 1u);
  // The list is reloaded only by OK: a file changed behind the editor's
  // back is not read on Cancel.
  WriteBytes(path, kShoulder + "\r\n" + kElbow + "\r\n");
  RunEditor(path, list, std::nullopt, false);
  EXPECT_EQ(list.size(), 1u);
}

TEST(JointInfoFileTest, SavingUnchangedKeepsTheBytes) {
  // Longer than the 64000 bytes the editor once held: nothing is cut.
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
    EXPECT_EQ(visit.shown.find('\r'), std::string::npos);
    EXPECT_EQ(ReadBytes(path), c.bytes);
  }
}

TEST(JointInfoFileTest, LineEndsAreTranslatedBothWays) {
  // Each CR LF is one line break; a lone LF is one too and is saved as CR
  // LF, as every text file of the program.
  JointInfoText text = DecodeJointInfo("a\r\nb\nc\r\r\n");
  EXPECT_EQ(text.text, "a\nb\nc\r\n");
  EXPECT_FALSE(text.latin1);
  EXPECT_EQ(EncodeJointInfo(text), "a\nb\nc\r\n");
  TempDir dir;
  const std::string path = dir.File("JointInfo.txt");
  WriteBytes(path, "a\nb\r\n");
  JointDescList list;
  RunEditor(path, list, std::nullopt, true);
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\n");
}

TEST(JointInfoFileTest, EncodingsAreReadAndKept) {
  // UTF-8 is shown as it is, without a leading byte-order mark; anything
  // that is not well-formed UTF-8 (a lone Latin-1 byte, an overlong form,
  // an encoded surrogate, a cut sequence) is Latin-1, byte for byte, and
  // saved so again.
  const struct {
    std::string bytes;
    std::string shown;
    bool latin1;
  } cases[] = {
      {"\xEF\xBB\xBFK\xC3\xBC" "che", "K\xC3\xBC" "che", false},
      {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82", false},
      {"h\xFC" "fte", "h\xC3\xBC" "fte", true},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF", true},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", true},
      {"a\xE2\x82", "a\xC3\xA2\xC2\x82", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    JointInfoText text = DecodeJointInfo(c.bytes);
    EXPECT_EQ(text.text, c.shown);
    EXPECT_EQ(text.latin1, c.latin1);
    if (c.latin1) {
      EXPECT_EQ(EncodeJointInfo(text), c.bytes);
    }
  }
  // Typed into a Latin-1 file, a character beyond Latin-1 is saved as "?".
  EXPECT_EQ(EncodeJointInfo({"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82", true}), "\xE9??");
}

TEST(JointInfoFileTest, AFileThatCannotBeOpenedEndsTheCommandQuietly) {
  TempDir dir;
  // A folder in the place of the file: it cannot be opened as one.
  const std::string path = dir.File("JointInfo.txt");
  std::filesystem::create_directory(path);
  JointDescList list{JointDesc{}};
  RecordingHost host;
  EditorVisit visit = RunEditor(path, list, kShoulder, true, host);
  EXPECT_FALSE(visit.opened);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(host.messages.empty());
}

TEST(JointInfoFileTest, ItLivesBesideTheProgramOrInTheUsersSettingsFolder) {
  TempDir exeDir;
  TempDir configDir;
  EXPECT_EQ(JointInfoPathFor(exeDir.path(), configDir.path()), exeDir.File("JointInfo.txt"));
  // A folder that cannot be written, as an installed program's.
  EXPECT_EQ(JointInfoPathFor(exeDir.File("missing"), configDir.path()),
            configDir.path() + kUserFolder + "JointInfo.txt");
  // Finding out leaves nothing behind.
  EXPECT_EQ(Entries(exeDir.path()), std::vector<std::string>{});
}

#ifndef _WIN32
TEST(JointInfoFileTest, AProgramFolderWithoutWritePermissionSendsItToTheUsersFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
  TempDir exeDir;
  TempDir configDir;
  ASSERT_EQ(::chmod(exeDir.path().c_str(), 0555), 0);
  EXPECT_EQ(JointInfoPathFor(exeDir.path(), configDir.path()), configDir.File("Tarvel/Brix/JointInfo.txt"));
  ::chmod(exeDir.path().c_str(), 0755);
}
#endif

}  // namespace
}  // namespace brix
