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

TEST_F(SettingsStoreTest, FirstStartReadsTheDefaults) {
  EXPECT_EQ(Read("LastImported3DS", nullptr), "");
  EXPECT_EQ(Read("LastOutputDir", ""), "");
  EXPECT_TRUE(ReadFlagSetting(kSection, "GenSRF", "1"));
  for (const char* key : {"GenTemplate", "UseJointInfo", "GenFurn", "GenBldg"})
    EXPECT_FALSE(ReadFlagSetting(kSection, key, "0")) << key;
  EXPECT_FALSE(fs::exists(config.config.File("Tarvel")));
}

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

TEST_F(SettingsStoreTest, FlagsAreSetExactlyWhenTheTextBeginsWithOne) {
  const struct {
    std::string stored;
    bool set;
  } cases[] = {{"1", true},   {"10", true},  {"1x", true},  {"1 ", true},    {"0", false},   {"", false},
               {" 1", false}, {"x1", false}, {"01", false}, {"true", false}, {"\x01", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSetting(kSection, "GenSRF", c.stored));
    EXPECT_EQ(ReadFlagSetting(kSection, "GenSRF", "1"), c.set) << '"' << c.stored << '"';
    EXPECT_EQ(ReadFlagSetting(kSection, "GenSRF", "0"), c.set) << '"' << c.stored << '"';
  }
}

TEST_F(SettingsStoreTest, AnEmptyValueIsReadNotTheDefault) {
  ASSERT_TRUE(WriteSetting(kSection, "GenSRF", ""));
  EXPECT_EQ(Read("GenSRF", "1"), "");
  EXPECT_FALSE(ReadFlagSetting(kSection, "GenSRF", "1"));
  // A missing value of an existing file is the default.
  EXPECT_EQ(Read("GenTemplate", "0"), "0");
  EXPECT_TRUE(ReadFlagSetting(kSection, "Missing", "1"));
}

TEST_F(SettingsStoreTest, AnyTextWithoutNulRoundTrips) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::vector<std::string> texts = {
      "",
      " ",
      "  leading and trailing  ",
      "/home/me/My Models/chair 2.3ds",
      "a=b=c",
      "=",
      "#not a comment",
      ";not a comment",
      "[Selections]",
      "\"quoted\" and 'single'",
      "line\nbreak",
      "\r\n",
      "tab\there",
      "\\",
      "\\n is not a line break",
      "\\x41 is not an A",
      "ends in a backslash\\",
      "Gr\xC3\xB6\xC3\x9F"
      "e \xE2\x82\xAC \xF0\x9F\x98\x80",  // UTF-8
      "\xFF\xFE latin-1 \xE9t\xE9",       // not UTF-8
      "\xC0\xAF overlong, \xED\xA0\x80 surrogate, \xF4\x90\x80\x80 too high, \xE2\x82 cut",
      "\x7F\x01\x1F",
      everyByte,
      std::string(5000, 'x'),
  };
  // As values, all in one file, each under its own key.
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_TRUE(WriteSetting(kSection, "Value" + std::to_string(i), texts[i])) << i;
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Read("Value" + std::to_string(i)), texts[i]) << i;
  // As keys too.
  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(WriteSetting(kSection, texts[i], std::to_string(i))) << i;
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Read(texts[i]), std::to_string(i)) << i;
  // The file stays text: one line per value, no byte outside printable
  // UTF-8 but the line ends.
  const std::string file = ReadBytes(config.settingsFile);
  EXPECT_EQ(static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')), 1 + 2 * texts.size());
  for (char c : file) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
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

TEST_F(SettingsStoreTest, ASectionMustNameAFile) {
  for (const char* section : {"", ".", "..", "a/b", "a\\b", "new\nline"}) {
    EXPECT_FALSE(WriteSetting(section, "GenSRF", "0")) << section;
    EXPECT_EQ(ReadSetting(section, "GenSRF", "1"), "1") << section;
  }
  EXPECT_EQ(DirectoryEntries(config.config.path()), std::vector<std::string>{});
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

TEST_F(SettingsStoreTest, NulEndsTheStoredText) {
  ASSERT_TRUE(WriteSetting(kSection, std::string("Key\0tail", 8), std::string("value\0tail", 10)));
  EXPECT_EQ(Read("Key"), "value");
}

}  // namespace
}  // namespace brix
