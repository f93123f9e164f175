/*
 * Converts numbers to text and back with to_chars and from_chars, which ignore the process locale.
 * Formatting fills a stack buffer and copies out the used part; parsing first finds where the
 * number ends, then converts just that piece.
 */
#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace brix {

std::string FormatFixed(double value, int decimals) {
  // Comparisons with a NaN are false, so its sign has to come from the sign bit.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // 309 integer digits, sign, point and the decimals always fit.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string FormatInt(std::int64_t value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatCount(std::uint64_t value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t digitsStart = i;
  size_t end = i;
  bool digits = false;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
    ++end;
    digits = true;
  }
  // Digits on either side of the point are enough: "5." and ".5" are numbers, while "." alone
  // gives 0.
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
      digits = true;
    }
  }
  if (!digits) return 0.0;
  size_t mantissaEnd = end;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    // The exponent counts only when a digit follows it: "2e+3x" gives 2000, but "2e+" stops after
    // the 2 and gives 2.
    size_t e = end + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
      while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
      end = e;
    }
  }
  (void)start;
  (void)mantissaEnd;
  double value = 0.0;
  // from_chars takes no leading "+" and no sign at all for our purpose: parse
  // the unsigned part and apply the sign ourselves.
  auto result = std::from_chars(text.data() + digitsStart, text.data() + end, value, std::chars_format::general);
  // from_chars leaves value unchanged here for overflow and underflow alike, so the exponent's
  // sign tells them apart: "1e999" becomes HUGE_VAL, "1e-999" becomes 0.
  if (result.ec == std::errc::result_out_of_range) {
    // strtod gives HUGE_VAL on overflow and 0 (or a denormal) on underflow.
    std::string_view digitsText = text.substr(digitsStart, end - digitsStart);
    bool tiny = digitsText.find_first_of("eE") != std::string_view::npos &&
                digitsText.find('-', digitsText.find_first_of("eE")) != std::string_view::npos;
    value = tiny ? 0.0 : HUGE_VAL;
  }
  // Negating, unlike subtracting from zero, keeps the sign of a zero: "-0" gives -0.0.
  return negative ? -value : value;
}

}  // namespace brix
