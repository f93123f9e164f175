// The value semantics of the settings store, the same for the file store
// and the registry: defaults, flags, texts kept byte for byte, sections and
// NUL bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "tests/app/scoped_settings.h"
#ifndef _WIN32
#include "tests/support/output_checks.h"
#endif

namespace brix {
namespace {

using namespace test;

constexpr const char* kSection = "Selections";

class SettingsValuesTest : public ::testing::Test {
protected:
  std::string Read(const std::string& key, const char* defaultValue = "<default>") {
    return ReadSetting(kSection, key, defaultValue);
  }

  ScopedSettings store;
};

TEST_F(SettingsValuesTest, FirstStartReadsTheDefaults) {
  // A null default reads as an empty text.
  EXPECT_EQ(Read("LastImported3DS", nullptr), "");
  EXPECT_EQ(Read("LastOutputDir", ""), "");
  EXPECT_TRUE(ReadFlagSetting(kSection, "GenSRF", "1"));
  for (const char* key : {"GenTemplate", "UseJointInfo", "GenFurn", "GenBldg"})
    EXPECT_FALSE(ReadFlagSetting(kSection, key, "0")) << key;
  // Reading alone must not create the store.
  EXPECT_FALSE(store.Stored());
}

TEST_F(SettingsValuesTest, FlagsAreSetExactlyWhenTheTextBeginsWithOne) {
  const struct {
    std::string stored;
    bool set;
  } cases[] = {{"1", true},   {"10", true},  {"1x", true},  {"1 ", true},    {"0", false},   {"", false},
               {" 1", false}, {"x1", false}, {"01", false}, {"true", false}, {"\x01", false}};
  // Each text is read under both defaults with one expected answer: a stored value decides alone,
  // and the default counts only where the value is missing.
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSetting(kSection, "GenSRF", c.stored));
    EXPECT_EQ(ReadFlagSetting(kSection, "GenSRF", "1"), c.set) << '"' << c.stored << '"';
    EXPECT_EQ(ReadFlagSetting(kSection, "GenSRF", "0"), c.set) << '"' << c.stored << '"';
  }
}

TEST_F(SettingsValuesTest, AnEmptyValueIsReadNotTheDefault) {
  ASSERT_TRUE(WriteSetting(kSection, "GenSRF", ""));
  EXPECT_EQ(Read("GenSRF", "1"), "");
  // The default would make the flag true, but the stored empty text does not begin with 1, and it
  // wins.
  EXPECT_FALSE(ReadFlagSetting(kSection, "GenSRF", "1"));
  // A missing value of an existing file is the default.
  EXPECT_EQ(Read("GenTemplate", "0"), "0");
  EXPECT_TRUE(ReadFlagSetting(kSection, "Missing", "1"));
}

TEST_F(SettingsValuesTest, AnyTextWithoutNulRoundTrips) {
  std::string everyByte;
  // NUL is left out because it ends a stored text; 0x01 to 0xFF are all in.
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
  // Read back only after all are written, so a line break that went into the file unescaped in one
  // value could not pass unnoticed.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Read("Value" + std::to_string(i)), texts[i]) << i;
  // As keys too.
  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(WriteSetting(kSection, texts[i], std::to_string(i))) << i;
  // The empty text is a valid key too, and none of the texts equals a numbered key of the first
  // round.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Read(texts[i]), std::to_string(i)) << i;
#ifndef _WIN32
  // The file stays text: one line per value, no byte outside printable
  // UTF-8 but the line ends.
  const std::string file = ReadBytes(store.config.settingsFile);
  // One header line, then each text twice, once as a value and once as a key: 23 texts give 47
  // lines.
  EXPECT_EQ(static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')), 1 + 2 * texts.size());
  // char may be signed; without the cast, bytes from 0x80 on would compare as negative.
  for (char c : file) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
#endif
}

TEST_F(SettingsValuesTest, ASectionMustNameAFile) {
  // The file store names a file after the section, so empty and dot names, path separators and
  // line breaks are refused; the registry store has to keep the same rule.
  for (const char* section : {"", ".", "..", "a/b", "a\\b", "new\nline"}) {
    EXPECT_FALSE(WriteSetting(section, "GenSRF", "0")) << section;
    EXPECT_EQ(ReadSetting(section, "GenSRF", "1"), "1") << section;
  }
  EXPECT_FALSE(store.Stored());
}

TEST_F(SettingsValuesTest, NulEndsTheStoredText) {
  // The explicit lengths, 3 + 1 + 4 and 5 + 1 + 4, carry the NUL into the strings. Key and value
  // are both cut there, so Key finds value.
  ASSERT_TRUE(WriteSetting(kSection, std::string("Key\0tail", 8), std::string("value\0tail", 10)));
  EXPECT_EQ(Read("Key"), "value");
}

}  // namespace
}  // namespace brix
