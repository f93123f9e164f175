/*
 * Checks the text made for display: characters that could alter how a line is shown come back as
 * visible escapes, and other text comes back unchanged. A table pairs each input with its expected
 * form, and one test runs through it. Counts are checked separately at the top of the unsigned
 * 64-bit range.
 */
#include "common/display_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/number_format.h"

namespace brix {
namespace {

struct DisplayCase {
  const char* what;
  std::string text;
  std::string shown;
};

// Each class of character that could change how a line is shown, beside
// text that must come back as it is.
const DisplayCase kDisplayCases[] = {
    {"plain text", "chair_01.3ds", "chair_01.3ds"},
    {"C0 controls", "a\nb\x1b[2Jc\x07", "a\\x0Ab\\x1B[2Jc\\x07"},
    {"DEL", "a\x7f", "a\\x7F"},
    {"a raw C1 byte",
     "a\x9b"
     "31m",
     "a\\x9B31m"},
    {"the raw C1 range's ends", "\x80\x9f", "\\x80\\x9F"},
    {"UTF-8 encoded C1 controls",
     "a\xc2\x9b"
     "b\xc2\x80\xc2\x9f",
     "a\\u009Bb\\u0080\\u009F"},
    {"bidirectional embedding and override", "x\xe2\x80\xaay\xe2\x80\xae", "x\\u202Ay\\u202E"},
    {"bidirectional isolates", "\xe2\x81\xa6z\xe2\x81\xa9", "\\u2066z\\u2069"},
    {"UTF-8 letters", "caf\xc3\xa9 \xc4\x80 \xe2\x80\xa9 \xf0\x9f\x99\x82",
     "caf\xc3\xa9 \xc4\x80 \xe2\x80\xa9 \xf0\x9f\x99\x82"},
    {"a code page's letters", "caf\xe9 \xa0\xff", "caf\xe9 \xa0\xff"},
    {"an overlong C1 control", "\xe0\x82\x9b", "\xe0\\x82\\x9B"},
    {"a sequence cut short", "\xe2\x80", "\xe2\\x80"},
    {"a lone continuation byte before a letter",
     "\x85"
     "a",
     "\\x85a"},
};

TEST(DisplayTextTest, EscapesEveryControlAndBidirectionalFormattingCharacter) {
  // Valid UTF-8 is judged by character, anything else byte by byte. C4 80 stays whole although
  // 0x80 alone would be escaped; the overlong E0 82 9B keeps E0 but shows 82 and 9B as \x82 and
  // \x9B.
  for (const DisplayCase& c : kDisplayCases) EXPECT_EQ(DisplayText(c.text), c.shown) << c.what;
}

TEST(DisplayTextTest, CountsAreNeverShownNegative) {
  EXPECT_EQ(FormatCount(0), "0");
  // 2^63 is one more than INT64_MAX, so passing through a signed type would print a minus sign.
  EXPECT_EQ(FormatCount(std::uint64_t(1) << 63), "9223372036854775808");
  EXPECT_EQ(FormatCount(UINT64_MAX), "18446744073709551615");
}

}  // namespace
}  // namespace brix
