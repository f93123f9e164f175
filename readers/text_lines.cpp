/*
 * Cuts text into lines, words and numbers for the text readers. SplitLines turns the whole text
 * into numbered views and reports unusable lines; the number and point parsers work on pieces of a
 * line and answer a mismatch with an empty optional, so the caller words the report. The views
 * point into the caller's bytes, which must outlive them.
 */
#include "readers/text_lines.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "readers/text_point.h"

namespace brix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimStart(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<TextLine> SplitLines(std::string_view bytes, ProblemSink& problems) {
  std::vector<TextLine> lines;
  std::uint64_t number = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    ++number;
    const std::size_t end = bytes.find('\n', pos);
    std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) {
      problems.AtLine(number, "the file ends inside this line: it has no line end (cut short?)");
      break;
    }
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool broken = false;
    for (char c : line) {
      // Where char is signed, bytes from 0x80 up are negative and would pass for control
      // characters without this cast.
      const unsigned char u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u == 0x7F) {
        problems.AtLine(number, "holds the control character " + std::to_string(u));
        broken = true;
        break;
      }
    }
    if (!broken) lines.push_back({number, TrimStart(line)});
  }
  return lines;
}

Keyword SplitKeyword(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !IsBlank(text[i])) ++i;
  return {text.substr(0, i), TrimStart(text.substr(i))};
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t begin = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > begin) words.push_back(text.substr(begin, i - begin));
  }
  return words;
}

std::optional<double> ParseNumber(std::string_view text) {
  // from_chars alone would accept more, such as an exponent or 'inf', so the shape is checked
  // first. '-0.50' and '7' pass; '.5', '5.' and '-' fail for want of digits.
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  const std::size_t point = body.find('.');
  if (point == std::string_view::npos) {
    if (!AllDigits(body)) return std::nullopt;
  } else if (!AllDigits(body.substr(0, point)) || !AllDigits(body.substr(point + 1))) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  // The writers print single-precision values: a larger magnitude is no
  // number Brix writes, and no reader of the engine could hold it.
  if (std::fabs(value) > double(FLT_MAX)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  // Ten digits are enough for every 32-bit value and cannot overflow the 64-bit result, which
  // leaves the exact range test to the end. 2147483648 passes here and is refused there; leading
  // zeros count as digits.
  if (!AllDigits(body) || body.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace brix

namespace brix {

std::optional<TextPoint> PointOfWords(const std::vector<std::string_view>& words, std::size_t first) {
  // Words after the third are ignored; a caller that wants exactly three checks the size itself.
  if (words.size() < first + 3) return std::nullopt;
  const auto x = ParseNumber(words[first]), y = ParseNumber(words[first + 1]), z = ParseNumber(words[first + 2]);
  if (!x || !y || !z) return std::nullopt;
  return TextPoint{*x, *y, *z};
}

}  // namespace brix

namespace brix {

std::optional<NamedPoint> ParseNamedPoint(std::string_view text) {
  text = TrimEnd(text);
  double values[3];
  // Numbers are taken from the end because the name may hold blanks: 'left arm 1 2 3' yields 3, 2,
  // 1 and leaves 'left arm'. '1 2 3' alone fails, as no blank is left before the 1.
  for (int k = 2; k >= 0; --k) {
    const std::size_t blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos) return std::nullopt;
    const auto value = ParseNumber(text.substr(blank + 1));
    if (!value) return std::nullopt;
    values[k] = *value;
    text = TrimEnd(text.substr(0, blank));
  }
  return NamedPoint{text, values[0], values[1], values[2]};
}

}  // namespace brix
