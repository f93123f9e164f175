#include "scene/obj/obj_statements.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/display_text.h"

namespace brix::obj {
namespace {

using detail::IsDigit;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanks(const char* at, const char* end) {
  while (at < end && IsBlank(*at)) ++at;
  return at;
}

// The end of a word: the next " ", "\t" or "\r".
const char* WordEnd(const char* at, const char* end) {
  while (at < end && *at != ' ' && *at != '\t' && *at != '\r') ++at;
  return at;
}

// The number that text (digits with one "." among them, or a "." alone)
// stands for.
double Mantissa(const char* begin, const char* end) {
  // Most numbers: up to 15 digits, a whole number that a double holds
  // exactly; divided by the exact power of ten of its fraction's digits it
  // is the correctly rounded value, as from_chars reads it.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t digits = 0;
  int count = 0, fraction = 0;
  bool point = false, fast = true;
  for (const char* at = begin; at < end; ++at) {
    if (*at == '.') {
      point = true;
    } else if (count == 15) {
      fast = false;
      break;
    } else {
      digits = digits * 10 + std::uint64_t(*at - '0');
      ++count;
      fraction += point;
    }
  }
  if (fast) return double(digits) / kPowers[fraction];
  double value = 0.0;
  if (std::from_chars(begin, end, value).ec != std::errc()) value = 0.0;  // "." alone
  return value;
}

// The number at the start of [at, end), read as far as it goes: digits with
// an optional sign, "." and fraction, and an exponent; false when it starts
// with none of them or its exponent has no digits.
bool ReadNumber(const char* at, const char* end, double& result) {
  if (at >= end) return false;
  bool negative = false;
  if (*at == '+' || *at == '-') {
    negative = *at == '-';
    ++at;
  }
  const char* mantissa = at;
  if (at < end && *at == '.') {
    // ".5", "-.5": no integer part.
  } else {
    while (at < end && IsDigit(*at)) ++at;
    if (at == mantissa) return false;
  }
  bool exponent = false;
  if (at < end && *at == '.') {
    ++at;
    while (at < end && IsDigit(*at)) ++at;
  }
  const char* mantissaEnd = at;
  std::int64_t power = 0;
  if (at < end && (*at == 'e' || *at == 'E')) {
    ++at;
    bool negativePower = false;
    if (at < end && (*at == '+' || *at == '-')) {
      negativePower = *at == '-';
      ++at;
    } else if (!(at < end && IsDigit(*at))) {
      return false;
    }
    const char* digits = at;
    for (; at < end && IsDigit(*at); ++at) {
      if (power > INT_MAX / 10) return false;
      power = std::int64_t(std::int32_t(power * 10 + (*at - '0')));
    }
    if (at == digits) return false;
    if (negativePower) power = -power;
    exponent = power != 0;
  }
  double value = Mantissa(mantissa, mantissaEnd);
  if (exponent) {
    // Within the range of a double the number as written, correctly
    // rounded; beyond it (and for a zero mantissa) as the power of ten
    // makes it: infinite, zero, or not a number.
    double exact = 0.0;
    const auto parsed = std::from_chars(mantissa, at, exact);
    if (value != 0.0 && power > -300 && power < 300 && parsed.ec == std::errc() && parsed.ptr == at) value = exact;
    else value = std::ldexp(value * std::pow(5.0, double(power)), int(power));
  }
  result = negative ? -value : value;
  return true;
}

}  // namespace

namespace detail {

int ReadIndex(const char*& next, const char* end) {
  const char* at = next;
  // Most indexes: up to nine digits, then no digit.
  if (at < end && IsDigit(*at)) {
    int value = 0;
    const char* digits = at;
    for (; at < end && IsDigit(*at) && at - digits < 9; ++at) value = value * 10 + (*at - '0');
    if (!(at < end && IsDigit(*at))) {
      next = at;
      return value;
    }
    at = digits;
  }
  while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) {
    negative = *at == '-';
    ++at;
  }
  // Magnitudes beyond long are clamped as strtol clamps them.
  const std::uint64_t limit = negative ? std::uint64_t(LONG_MAX) + 1 : std::uint64_t(LONG_MAX);
  std::uint64_t magnitude = 0;
  bool clamped = false;
  for (; at < end && IsDigit(*at); ++at) {
    if (clamped) continue;
    const std::uint64_t digit = std::uint64_t(*at - '0');
    if (magnitude > (limit - digit) / 10) {
      clamped = true;
      magnitude = limit;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  const std::uint64_t bits = negative ? std::uint64_t(0) - magnitude : magnitude;
  return static_cast<int>(static_cast<std::uint32_t>(bits));
}

}  // namespace detail

Statement StatementOf(std::string_view& line) {
  std::size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  line.remove_prefix(first);
  if (line.empty() || line[0] == '#') return Statement::None;
  const char c0 = line[0], c1 = line.size() > 1 ? line[1] : '\0', c2 = line.size() > 2 ? line[2] : '\0';
  if (c0 == 'v') {
    if (IsBlank(c1)) return Statement::Vertex;
    if (c1 == 'n' && IsBlank(c2)) return Statement::Normal;
    if (c1 == 't' && IsBlank(c2)) return Statement::TexVertex;
    if (c1 == 'w' && IsBlank(c2)) return Statement::Weights;
  }
  if (c0 == 'l' && IsBlank(c1)) return Statement::Line;
  if (c0 == 'p' && IsBlank(c1)) return Statement::Point;
  if (c0 == 'f' && IsBlank(c1)) return Statement::Face;
  if (line.substr(0, 6) == "usemtl") return Statement::UseMaterial;
  if (line.substr(0, 6) == "mtllib" && line.size() > 6 && IsBlank(line[6])) return Statement::Library;
  if (c0 == 'g' && IsBlank(c1)) return Statement::Group;
  if (c0 == 'o' && IsBlank(c1)) return Statement::Object;
  return Statement::None;
}

double ReadReal(const char** at, const char* end, double fallback) {
  const char* word = SkipBlanks(*at, end);
  const char* wordEnd = WordEnd(word, end);
  double value = fallback;
  if (!ReadNumber(word, wordEnd, value)) value = fallback;
  *at = wordEnd;
  return value;
}

std::string CornerFaultText(const CornersRead& read, const char* end) {
  const char* what = read.fault == CornersRead::Fault::Vertex      ? "vertex"
                     : read.fault == CornersRead::Fault::TexVertex ? "texture vertex"
                                                                   : "normal";
  const char* corner = SkipBlanks(read.corner, end);
  return "the corner '" + DisplayText(std::string_view(corner, std::size_t(WordEnd(corner, end) - corner))) +
         "' names no " + what;
}

std::string WeightsFault(std::string_view words) {
  const char* at = words.data();
  const char* end = at + words.size();
  at = WordEnd(SkipBlanks(at, end), end);  // the vertex
  while (at < end) {
    const char* word = SkipBlanks(at, end);
    const float joint = float(ReadReal(&at, end, -1.0));
    ReadReal(&at, end, -1.0);  // its weight
    if (joint < 0.0f)
      return "the joint '" + DisplayText(std::string_view(word, std::size_t(WordEnd(word, end) - word))) +
             "' of the vertex weights is negative or no number";
    while (at < end && (IsBlank(*at) || *at == '\r')) ++at;
  }
  return {};
}

std::string GroupStatementName(std::string_view line) {
  const char* at = line.data();
  const char* end = at + line.size();
  std::string name;
  bool first = true, second = true;
  while (at < end) {
    const char* word = SkipBlanks(at, end);
    const char* wordEnd = WordEnd(word, end);
    if (!first) {
      if (!second) name += ' ';
      name.append(word, wordEnd);
      second = false;
    }
    first = false;
    at = wordEnd;
    while (at < end && (IsBlank(*at) || *at == '\r')) ++at;
  }
  return name;
}

std::string ObjectStatementName(std::string_view line) { return std::string(line.substr(2)); }

std::string_view UsedMaterialName(std::string_view line) {
  const char* at = line.data() + 6;
  const char* end = line.data() + line.size();
  const char* word = SkipBlanks(at, end);
  return std::string_view(word, std::size_t(WordEnd(word, end) - word));
}

std::vector<std::string> LibraryNames(std::string_view line) {
  std::vector<std::string> names;
  std::string name;
  bool escaping = false;
  for (char c : line.substr(7)) {
    if (escaping) {
      escaping = false;
    } else if (c == '\\') {
      escaping = true;
      continue;
    } else if (c == ' ') {
      if (!name.empty()) names.push_back(name);
      name.clear();
      continue;
    }
    name += c;
  }
  names.push_back(name);
  return names;
}

}  // namespace brix::obj
