#include "app/settings_text.h"

#include "common/display_text.h"

namespace brix {
namespace {

constexpr const char* kFormatComment =
    "# Brix settings: one KEY=VALUE per line; \\\\, \\n, \\r, \\t and \\xHH stand for a backslash,"
    " a line feed, a carriage return, a tab and the byte HH.";

void AppendHexEscape(std::string& out, unsigned char byte) {
  static const char digits[] = "0123456789ABCDEF";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

std::string Escape(std::string_view text, bool isKey) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F || (isKey && (c == '=' || (i == 0 && c == '#')))) {
      AppendHexEscape(out, byte);
    } else if (byte >= 0x80) {
      std::uint32_t codePoint = 0;
      const std::size_t length = Utf8SequenceAt(text, i, codePoint);
      if (length == 0) {
        AppendHexEscape(out, byte);
      } else {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// None for a bad escape or one that gives a NUL byte.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        if (text.size() - i < 3) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

SettingsLine ParseLine(std::string_view text) {
  SettingsLine line{std::string(text), std::nullopt, {}};
  if (text.empty() || text.front() == '#' || text.find('\0') != std::string_view::npos) return line;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return line;
  std::optional<std::string> key = Unescape(text.substr(0, equals));
  std::optional<std::string> value = Unescape(text.substr(equals + 1));
  if (key && value) {
    line.key = std::move(key);
    line.value = std::move(*value);
  }
  return line;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::vector<SettingsLine> ParseSettingsText(std::string_view text) {
  std::vector<SettingsLine> lines;
  // A UTF-8 byte order mark, as editors may save the file, is no part of it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(ParseLine(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::string> FindSetting(const std::vector<SettingsLine>& lines, std::string_view key) {
  for (const SettingsLine& line : lines)
    if (line.key && *line.key == key) return line.value;
  return std::nullopt;
}

void SetSetting(std::vector<SettingsLine>& lines, std::string_view key, std::string_view value) {
  key = UpToNul(key);
  value = UpToNul(value);
  SettingsLine updated{Escape(key, true) + "=" + Escape(value, false), std::string(key), std::string(value)};
  bool placed = false;
  for (auto it = lines.begin(); it != lines.end();) {
    if (!it->key || *it->key != key) {
      ++it;
    } else if (!placed) {
      *it++ = updated;
      placed = true;
    } else {
      it = lines.erase(it);
    }
  }
  if (placed) return;
  if (lines.empty()) lines.push_back({kFormatComment, std::nullopt, {}});
  lines.push_back(std::move(updated));
}

std::string SettingsText(const std::vector<SettingsLine>& lines) {
  std::string text;
  for (const SettingsLine& line : lines) {
    text += line.text;
    text += '\n';
  }
  return text;
}

}  // namespace brix
