#include "scene/assimp/collada_xml.h"

#include <algorithm>
#include <utility>

#include "common/number_format.h"

namespace brix {
namespace {

// The attribute value as pugixml gives it: character references replaced,
// line ends and tabs as spaces.
std::string Decoded(std::string_view raw) {
  std::string value;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (IsXmlBlank(raw[i])) {
      value += ' ';
      continue;
    }
    const std::size_t semicolon = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos) {
      value += raw[i];
      continue;
    }
    const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    bool known = false;
    for (const auto& [n, c] : kNamed)
      if (entity == n) value += c, known = true;
    if (!known && entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      std::uint32_t code = 0;
      for (char c : entity.substr(hex ? 2 : 1)) {
        const int digit = IsXmlDigit(c)                                   ? c - '0'
                          : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                          : -1;
        if (digit < 0 || code > 0x10FFFF) break;
        code = code * (hex ? 16 : 10) + std::uint32_t(digit);
      }
      // The code point as UTF-8.
      if (code < 0x80) value += char(code);
      else if (code < 0x800) value += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
      else if (code < 0x10000)
        value += {char(0xE0 | code >> 12), char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F))};
      else
        value += {char(0xF0 | code >> 18), char(0x80 | ((code >> 12) & 0x3F)), char(0x80 | ((code >> 6) & 0x3F)),
                  char(0x80 | (code & 0x3F))};
      known = true;
    }
    if (!known) {
      value += raw[i];
      continue;
    }
    i = semicolon;
  }
  return value;
}

// The value's magnitude and sign as pugixml reads an integer, the
// magnitude saturated past 2^40.
std::uint64_t XmlMagnitude(std::string_view value, bool& negative) {
  std::size_t i = 0;
  while (i < value.size() && IsXmlBlank(value[i])) ++i;
  negative = i < value.size() && value[i] == '-';
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  const bool hex = i + 1 < value.size() && value[i] == '0' && (value[i + 1] | ' ') == 'x';
  if (hex) i += 2;
  constexpr std::uint64_t kSaturated = std::uint64_t(1) << 40;
  std::uint64_t magnitude = 0;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : -1;
    if (hex && digit < 0 && (c | ' ') >= 'a' && (c | ' ') <= 'f') digit = (c | ' ') - 'a' + 10;
    if (digit < 0) break;
    magnitude = std::min(kSaturated, magnitude * (hex ? 16 : 10) + std::uint64_t(digit));
  }
  return magnitude;
}

}  // namespace

std::optional<std::string> Attribute(std::string_view body, std::string_view name) {
  std::size_t p = 0;
  while (true) {
    while (p < body.size() && IsXmlBlank(body[p])) ++p;
    const std::size_t nameAt = p;
    while (p < body.size() && !IsXmlBlank(body[p]) && body[p] != '=' && body[p] != '/') ++p;
    if (p == nameAt) return std::nullopt;  // the end of the tag
    const std::string_view attribute = body.substr(nameAt, p - nameAt);
    while (p < body.size() && IsXmlBlank(body[p])) ++p;
    if (p >= body.size() || body[p] != '=') return std::nullopt;  // the parser refuses it
    ++p;
    while (p < body.size() && IsXmlBlank(body[p])) ++p;
    if (p >= body.size() || (body[p] != '"' && body[p] != '\'')) return std::nullopt;
    const std::size_t close = body.find(body[p], p + 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (attribute == name) return Decoded(body.substr(p + 1, close - p - 1));
    p = close + 1;
  }
}

std::int64_t XmlInt(std::string_view value) {
  bool negative = false;
  const std::uint64_t magnitude = XmlMagnitude(value, negative);
  if (negative) return magnitude > 0x80000000u ? INT32_MIN : -std::int64_t(magnitude);
  return std::int64_t(std::min<std::uint64_t>(magnitude, INT32_MAX));
}

std::uint64_t XmlUint(std::string_view value) {
  bool negative = false;
  const std::uint64_t magnitude = XmlMagnitude(value, negative);
  return negative ? 0 : std::min<std::uint64_t>(magnitude, UINT32_MAX);
}

Outcome CheckList(std::string_view text, std::size_t contentAt, std::size_t tagAt, std::string_view list,
                  std::uint64_t& numbers, const std::function<void(std::uint64_t)>& each) {
  const Error bad = Error::Malformed("its <" + std::string(list) + "> list at byte " + FormatCount(tagAt) +
                                     " holds a character that is no digit");
  bool inNumber = false;
  std::uint32_t value = 0;
  const auto take = [&](char c) {
    if (IsXmlDigit(c)) {
      value = (inNumber ? value * 10u : 0u) + std::uint32_t(c - '0');
      if (!inNumber) ++numbers;
    } else if (inNumber && each) {
      each(value);
    }
    inNumber = IsXmlDigit(c);
  };
  for (std::size_t i = contentAt; i < text.size(); ++i) {
    if (text[i] == '<') {
      if (text.substr(i, 4) == "<!--") {
        i = text.find("-->", i);
        if (i == std::string_view::npos) break;
        i += 2;
        continue;
      }
      if (text.substr(i, 9) != "<![CDATA[") break;
      const std::size_t end = text.find("]]>", i);
      if (end == std::string_view::npos) return bad;
      for (std::size_t k = i + 9; k < end; ++k) {
        if (!IsXmlDigit(text[k]) && !IsXmlBlank(text[k])) return bad;
        take(text[k]);
      }
      i = end + 2;
      continue;
    }
    if (!IsXmlDigit(text[i]) && !IsXmlBlank(text[i])) return bad;
    take(text[i]);
  }
  take(' ');
  return {};
}

}  // namespace brix
