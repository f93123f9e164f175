#include "app/settings_store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "common/recording_host.h"
#include "tests/app/fake_dialog.h"
#include "tests/support/output_checks.h"

namespace brix {
namespace {

using namespace test;
using namespace std::string_literals;
namespace fs = std::filesystem;

constexpr const char* kSection = "Selections";
const std::string kHeader =
    "# Brix settings: one KEY=VALUE per line; \\\\, \\n, \\r, \\t and \\xHH stand for a backslash,"
    " a line feed, a carriage return, a tab and the byte HH.\n";

class SettingsStoreTest : public ::testing::Test {
protected:
  std::string Read(const std::string& key, const char* defaultValue = "<default>") {
    return ReadSetting(kSection, key, defaultValue);
  }
  void Store(const std::string& text) {
    fs::create_directories(config.settingsDir);
    WriteBytes(config.settingsFile, text);
  }

  ScopedConfigHome config;
  // Nothing the store does reaches the user.
  RecordingHost host;
  RunContext run{host};
  void TearDown() override {
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.log.empty());
  }
};

TEST_F(SettingsStoreTest, AWriteMakesThePrivateFileOfTheKeyPath) {
  ASSERT_TRUE(WriteSetting(kSection, "GenSRF", "0"));
  EXPECT_EQ(ReadBytes(config.settingsFile), kHeader + "GenSRF=0\n");
  for (const char* dir : {"Tarvel", "Tarvel/Brix", "Tarvel/Brix/1.0"}) {
    struct stat info;
    ASSERT_EQ(::stat(config.config.File(dir).c_str(), &info), 0) << dir;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
  }
  // Only the file: nothing temporary left beside it.
  EXPECT_EQ(DirectoryEntries(config.settingsDir), std::vector<std::string>{"Selections.conf"});
  // Another section is another file.
  ASSERT_TRUE(WriteSetting("Other", "GenSRF", "1"));
  EXPECT_EQ(Read("GenSRF"), "0");
  EXPECT_EQ(ReadSetting("Other", "GenSRF", nullptr), "1");
}

TEST_F(SettingsStoreTest, WithoutXdgConfigHomeTheStoreIsBelowHome) {
  TempDir home;
  const char* savedHome = std::getenv("HOME");
  const std::string saved = savedHome ? savedHome : "";
  ::setenv("HOME", home.path().c_str(), 1);
  for (const char* xdg : {"", "relative/config"}) {
    SCOPED_TRACE(xdg);
    ::setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_TRUE(WriteSetting(kSection, "GenBldg", "1"));
    EXPECT_EQ(ReadBytes(home.File(".config/Tarvel/Brix/1.0/Selections.conf")), kHeader + "GenBldg=1\n");
  }
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Read("GenBldg"), "1");
  if (savedHome) ::setenv("HOME", saved.c_str(), 1);
  else ::unsetenv("HOME");
  EXPECT_FALSE(fs::exists(config.settingsFile));
}

TEST_F(SettingsStoreTest, TheFileIsPlainKeyValueLines) {
  ASSERT_TRUE(WriteSetting(kSection, "LastOutputDir", "/out/a=b #1\n"));
  ASSERT_TRUE(WriteSetting(kSection, "#Odd=Key", "\\"));
  ASSERT_TRUE(WriteSetting(kSection, "GenSRF", "1"));
  ASSERT_TRUE(WriteSetting(kSection, "Bytes", "\xE9\xC3\xA9\t\x7F"));
  // Rewriting a value keeps its place.
  ASSERT_TRUE(WriteSetting(kSection, "LastOutputDir", "/out/"));
  EXPECT_EQ(ReadBytes(config.settingsFile), kHeader +
                                                "LastOutputDir=/out/\n"
                                                "\\x23Odd\\x3DKey=\\\\\n"
                                                "GenSRF=1\n"
                                                "Bytes=\\xE9\xC3\xA9\\t\\x7F\n");
}

TEST_F(SettingsStoreTest, AByteOrderMarkIsNoPartOfTheFirstKey) {
  // As an editor saving "UTF-8 with BOM" leaves it; a rewrite drops it.
  Store("\xEF\xBB\xBFGenFurn=1\nGenBldg=1\n");
  EXPECT_EQ(Read("GenFurn"), "1");
  ASSERT_TRUE(WriteSetting(kSection, "GenSRF", "0"));
  EXPECT_EQ(ReadBytes(config.settingsFile), "GenFurn=1\nGenBldg=1\nGenSRF=0\n");
}

TEST_F(SettingsStoreTest, EveryCallReadsTheFileAnew) {
  ASSERT_TRUE(WriteSetting(kSection, "GenFurn", "0"));
  Store("GenFurn=1\nGenBldg=1\n");
  EXPECT_EQ(Read("GenFurn"), "1");
  ASSERT_TRUE(WriteSetting(kSection, "GenSRF", "0"));
  EXPECT_EQ(ReadBytes(config.settingsFile), "GenFurn=1\nGenBldg=1\nGenSRF=0\n");
  fs::remove(config.settingsFile);
  EXPECT_EQ(Read("GenFurn"), "<default>");
}

TEST_F(SettingsStoreTest, CorruptLinesReadAsMissingAndAreKept) {
  const std::string corrupt =
      "no equals sign\n"
      "BadEscape=\\q\n"
      "ShortHex=\\x4\n"
      "NulEscape=a\\x00b\n"
      "TrailingBackslash=abc\\\n"
      "RawNul=a\0b\n"
      "\xFF\xFE\x00\x01 binary junk\n"s
      "# comment=1\n"
      "\n"
      "Good=kept\n"
      "Good=second one is not read\n"
      "Windows=1\r\n"
      "LastLine=no line end";
  Store(corrupt);
  for (const char* key :
       {"BadEscape", "ShortHex", "NulEscape", "TrailingBackslash", "RawNul", "# comment", "no equals sign", ""})
    EXPECT_EQ(Read(key), "<default>") << key;
  EXPECT_EQ(Read("Good"), "kept");
  EXPECT_EQ(Read("Windows"), "1\r");  // a raw byte is taken as it is
  EXPECT_EQ(Read("LastLine"), "no line end");

  // A write keeps what it cannot read, and keeps one line per key.
  ASSERT_TRUE(WriteSetting(kSection, "Good", "new"));
  ASSERT_TRUE(WriteSetting(kSection, "BadEscape", "fixed"));
  std::string expected = corrupt + "\nBadEscape=fixed\n";
  expected.replace(expected.find("Good=kept\nGood=second one is not read\n"), 38, "Good=new\n");
  EXPECT_EQ(ReadBytes(config.settingsFile), expected);
  EXPECT_EQ(Read("Good"), "new");
  EXPECT_EQ(Read("BadEscape"), "fixed");
}

TEST_F(SettingsStoreTest, ArbitraryBytesNeverCrashTheStore) {
  // Every prefix of a file mixing good lines, escapes and junk.
  const std::string text = kHeader + "A=1\nB=\\x41\\\\\\n\nC\xFF=\\x\n\x01\x02=\\t\nD=\0\n"s;
  for (std::size_t length = 0; length <= text.size(); ++length) {
    Store(text.substr(0, length));
    (void)Read("A");
    (void)Read("B");
    ASSERT_TRUE(WriteSetting(kSection, "E", "5"));
    EXPECT_EQ(Read("E"), "5");
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadGivesDefaultsAndIsNotReplaced) {
  // The settings file is a directory.
  fs::create_directories(config.settingsFile);
  EXPECT_EQ(Read("GenSRF", "1"), "1");
  EXPECT_FALSE(WriteSetting(kSection, "GenSRF", "0"));
  EXPECT_TRUE(fs::is_directory(config.settingsFile));
  fs::remove(config.settingsFile);

  // A file far larger than any settings file.
  Store("GenSRF=0\n" + std::string(2 << 20, '#'));
  EXPECT_EQ(Read("GenSRF", "1"), "1");
  EXPECT_FALSE(WriteSetting(kSection, "GenSRF", "0"));
  EXPECT_EQ(fs::file_size(config.settingsFile), 9u + (2 << 20));
}

TEST_F(SettingsStoreTest, ADirectoryThatCannotBeMadeFailsTheWrite) {
  WriteBytes(config.config.File("Tarvel"), "a file where the directory belongs");
  EXPECT_FALSE(WriteSetting(kSection, "GenSRF", "0"));
  EXPECT_EQ(Read("GenSRF", "1"), "1");
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheEarlierFile) {
  ASSERT_TRUE(WriteSetting(kSection, "LastOutputDir", "/out/"));
  const std::string before = ReadBytes(config.settingsFile);
  // The new file would pass the size limit: the write fails part way.
  const std::string result = RunWithFileSizeLimit(before.size() + 100, [] {
    return WriteSetting(kSection, "LastImported3DS", std::string(500, 'x')) ? "stored" : "not stored";
  });
  EXPECT_EQ(result, "not stored");
  EXPECT_EQ(ReadBytes(config.settingsFile), before);
  EXPECT_EQ(DirectoryEntries(config.settingsDir), std::vector<std::string>{"Selections.conf"});
}

}  // namespace
}  // namespace brix
