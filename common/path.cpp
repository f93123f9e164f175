#include "common/path.h"

#include <cctype>

#include "common/ascii.h"

namespace brix {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool EndsWithSeparator(std::string_view path) { return !path.empty() && IsSeparator(path.back()); }

PathParts SplitPath(std::string_view path) {
  PathParts parts;
#ifdef _WIN32
  // Drive letters exist only on Windows; elsewhere "C:" is part of a name.
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
#endif
  size_t slash = path.find_last_of("/\\");
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  } else {
    parts.name = std::string(file);
  }
  return parts;
}

std::string BaseName(std::string_view path) { return SplitPath(path).name; }

std::string DirectoryOf(std::string_view path) {
  PathParts parts = SplitPath(path);
  return parts.drive + parts.directory;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string result(directory);
  if (!result.empty() && !EndsWithSeparator(result)) result.push_back(kPathSeparator);
  result.append(name);
  return result;
}

std::string WithFinalSeparator(std::string_view directory) {
  std::string result(directory);
  if (!result.empty() && !EndsWithSeparator(result)) result.push_back(kPathSeparator);
  return result;
}

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (IsSeparator(c) || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool IsSafeGivenName(std::string_view name) { return name.empty() || IsSafeName(name); }

bool HoldsControlCharacter(std::string_view text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

bool IsWindowsForbiddenCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
}

bool HasWindowsDeviceStem(std::string_view name) {
  const std::string_view stem = name.substr(0, name.find('.'));
  for (std::string_view device : {"con", "prn", "aux", "nul"})
    if (EqualsNoCase(stem, device)) return true;
  if (stem.size() < 4) return false;
  const std::string_view port = stem.substr(0, 3), number = stem.substr(3);
  if (!EqualsNoCase(port, "com") && !EqualsNoCase(port, "lpt")) return false;
  // COM1 to COM9, and the superscripts 1, 2 and 3 (in UTF-8) that Windows
  // takes for the same ports.
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool WindowsForbidsName(std::string_view name) {
  for (char c : name)
    if (IsWindowsForbiddenCharacter(c)) return true;
  return HasWindowsDeviceStem(name);
}

}  // namespace brix
