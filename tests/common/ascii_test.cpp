/*
 * Checks ASCII case folding at compile time for single characters and at run time for whole
 * strings, prefixes and suffixes. Just the letters A to Z and a to z may fold; neighbouring
 * characters, high bytes and the process locale must make no difference.
 */
#include "common/ascii.h"

#include <gtest/gtest.h>

#include <clocale>

namespace brix {
namespace {

// '@' (0x40) sits just below 'A' and '{' (0x7B) just above 'z', so a range test off by one fails
// here.
static_assert(AsciiLower('Q') == 'q' && AsciiUpper('q') == 'Q' && AsciiLower('@') == '@' && AsciiUpper('{') == '{');

TEST(AsciiTest, ComparesWithoutRegardToAsciiCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // "[" and "{", like "@" and "`", differ only in bit 0x20, so folding by that bit alone would
  // wrongly match them.
  const Case cases[] = {
      {"Body", "bODY", true},
      {"arm_L", "ARM_l", true},
      {"", "", true},
      {"arm", "arms", false},
      {"[", "{", false},
      {"@", "`", false},
      // Bytes of 0x80 and above are no letters: "Ä" in Latin-1 and UTF-8.
      {"\xC4", "\xE4", false},
      {"\xC3\x84", "\xC3\xA4", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(AsciiTest, PrefixAndSuffix) {
  EXPECT_TRUE(EndsWithNoCase("out/chair.SRF", ".srf"));
  EXPECT_TRUE(EndsWithNoCase(".Bldg", ".bldg"));
  EXPECT_FALSE(EndsWithNoCase("srf", ".srf"));
  EXPECT_TRUE(StartsWithNoCase("bBox", "BBOX"));
  EXPECT_TRUE(StartsWithNoCase("Sit_front", "SIT"));
  EXPECT_FALSE(StartsWithNoCase("SI", "SIT"));
  EXPECT_EQ(AsciiLowered("FACE.3DS"), "face.3ds");
}

TEST(AsciiTest, IgnoresTheLocale) {
  // A Latin-1 locale makes tolower(0xC4) 0xE4; ASCII folding never does.
  const bool latin1 = std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1") || std::setlocale(LC_CTYPE, "en_US.ISO-8859-1");
  EXPECT_EQ(AsciiLowered("\xC4X"), "\xC4x");
  EXPECT_FALSE(EndsWithNoCase("file.\xC4", ".\xE4"));
  // The locale belongs to the whole process, so it is put back for later tests.
  if (latin1) std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace brix
