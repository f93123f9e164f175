// The text of a settings file: one KEY=VALUE per line. In keys and values a
// backslash starts an escape (\\, \n, \r, \t, \xHH); control bytes, bytes
// that are not part of valid UTF-8, and in keys "=" and a leading "#" are
// always written escaped, so that any text without NUL bytes comes back as
// it went in. Lines that are empty or begin with "#" are comments. A line
// without "=", with a bad escape or with a NUL byte is kept as it is but
// holds no value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brix {

struct SettingsLine {
  std::string text;                // the line as stored, without its "\n"
  std::optional<std::string> key;  // set when the line holds a value
  std::string value;
};

std::vector<SettingsLine> ParseSettingsText(std::string_view text);

// The value of the first line that holds key; none when no line does.
std::optional<std::string> FindSetting(const std::vector<SettingsLine>& lines, std::string_view key);

// Gives key its value: the first line holding key is rewritten and later
// ones are dropped; otherwise a line is added at the end (after a comment
// that explains the format, when the file was empty). The key and the value
// are taken up to their first NUL byte.
void SetSetting(std::vector<SettingsLine>& lines, std::string_view key, std::string_view value);

std::string SettingsText(const std::vector<SettingsLine>& lines);

}  // namespace brix
