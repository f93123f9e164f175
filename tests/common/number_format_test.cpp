#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "tests/support/scene_builder.h"

namespace brix {
namespace {

// printf's own text for a value, in the C locale.
std::string Printf(const char* format, double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The values the writers print: signed zeros, values that round to zero,
// exact halves (printf rounds them to even), values just off a half, large
// and tiny magnitudes, floats widened to double, and the non-finite ones.
const double kValues[] = {
    0.0,
    -0.0,
    0.001,
    -0.001,
    -0.004,
    -0.0049,
    -0.005,
    0.005,
    0.0005,
    -0.0005,
    0.125,
    -0.125,
    0.375,
    0.0625,
    -0.0625,
    2.5,
    1.005,
    2.675,
    0.1,
    1.0 / 3,
    -2.0 / 3,
    50.0,
    -50.0,
    99.995,
    123456.789,
    -98765.4321,
    4294967296.5,
    1e15,
    -1e15,
    1e21,
    1e300,
    -1e300,
    DBL_MAX,
    -DBL_MAX,
    1e-300,
    -1e-300,
    DBL_TRUE_MIN,
    double(0.1f),
    double(3.14159f),
    double(-1.7f),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
};

TEST(NumberFormatTest, FixedMatchesPrintfInTheCLocale) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  for (double v : kValues) {
    EXPECT_EQ(Format2(v), Printf("%.2f", v)) << Printf("%.17g", v);
    EXPECT_EQ(Format3(v), Printf("%.3f", v)) << Printf("%.17g", v);
    EXPECT_EQ(FormatFixed(v, 2), Format2(v));
  }
}

TEST(NumberFormatTest, NegativeZeroKeepsItsSign) {
  struct Case {
    double value;
    const char* two;
    const char* three;
  };
  const Case cases[] = {
      {-0.0, "-0.00", "-0.000"}, {0.0, "0.00", "0.000"},   {-0.001, "-0.00", "-0.001"},  {-0.0004, "-0.00", "-0.000"},
      {0.125, "0.12", "0.125"},  {0.375, "0.38", "0.375"}, {-50.0, "-50.00", "-50.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format2(c.value), c.two) << c.value;
    EXPECT_EQ(Format3(c.value), c.three) << c.value;
  }
}

TEST(NumberFormatTest, FormatIntMatchesPrintf) {
  const std::int64_t values[] = {0, 1, -1, 255, 65535, -32768, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
  for (std::int64_t v : values) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
    EXPECT_EQ(FormatInt(v), buffer);
  }
}

TEST(NumberFormatTest, ParseDecimal) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"12.5", 12.5}, {"\t\t3.25", 3.25}, {" \t 4", 4},      {"-2", -2},       {"+7.5", 7.5}, {"-.5", -0.5},
      {".5", 0.5},    {"1.", 1},          {"12.5abc", 12.5}, {"12.5.3", 12.5}, {"5 6", 5},    {"1,5", 1},
      {"1e3", 1000},  {"1.5E-2", 0.015},  {"-2.5e+1", -25},  {"2e", 2},  // an exponent without digits is not part of
                                                                         // the number
      {"2e+", 2},     {"2ex", 2},         {"abc", 0},        {"", 0},          {"-", 0},      {".", 0},
      {"-.", 0},      {"--5", 0},         {"e5", 0},         {"0x10", 0},  // decimal only
      {"inf", 0},     {"1e400", inf},     {"-1e400", -inf},  {"1e-400", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::signbit(ParseDecimal("-0")));
  EXPECT_TRUE(std::signbit(ParseDecimal("-0.0")));
  EXPECT_FALSE(std::signbit(ParseDecimal("0")));
  // Only the given characters are looked at.
  std::string_view cut("2.75", 3);
  EXPECT_EQ(ParseDecimal(cut), 2.7);
}

// Sets a locale whose decimal separator is a comma for the guard's lifetime.
// Switches the process to a locale whose decimal separator is a comma: an
// installed one, or else one compiled into a temporary directory with
// localedef where the locale sources are there.
class CommaLocale {
public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                             "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
      if (Try(name)) return;
    }
    std::string command = "localedef -i de_DE -f UTF-8 '" + compiled_.path() + "de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      ::setenv("LOCPATH", compiled_.path().c_str(), 1);
      if (Try("de_DE.UTF-8")) return;
    }
    std::setlocale(LC_ALL, "C");
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

private:
  bool Try(const char* name) {
    active_ = std::setlocale(LC_ALL, name) && Printf("%.2f", 1.5) == "1,50";
    return active_;
  }
  test::TempDir compiled_;
  bool active_ = false;
};

TEST(NumberFormatTest, CommaLocaleChangesNothing) {
  std::string two[std::size(kValues)], three[std::size(kValues)];
  for (std::size_t i = 0; i < std::size(kValues); ++i) {
    two[i] = Format2(kValues[i]);
    three[i] = Format3(kValues[i]);
  }
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  for (std::size_t i = 0; i < std::size(kValues); ++i) {
    EXPECT_EQ(Format2(kValues[i]), two[i]);
    EXPECT_EQ(Format3(kValues[i]), three[i]);
  }
  EXPECT_EQ(Format2(-0.0), "-0.00");
  EXPECT_EQ(Format3(1234.5), "1234.500");
  EXPECT_EQ(ParseDecimal("1.5"), 1.5);
  EXPECT_EQ(ParseDecimal("1,5"), 1.0);
}

}  // namespace
}  // namespace brix
