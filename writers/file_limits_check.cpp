#include "writers/file_limits_check.h"

#include "common/display_text.h"
#include "common/number_format.h"
#include "formats/file_limits.h"

namespace brix {

std::size_t CountTextLines(std::string_view text) {
  std::size_t lines = 0;
  bool filled = false;
  for (char c : text) {
    if (c == '\n') {
      lines += filled;
      filled = false;
    } else if (c != '\r' && c != ' ' && c != '\t') {
      filled = true;
    }
  }
  return lines + filled;
}

std::string FileLimitsRefusal(std::string_view path, std::uint64_t bytes, std::size_t lines) {
  std::string why;
  if (lines > file_limits::kMaxTextLines)
    why = FormatCount(lines) + " lines that are not empty, more than " + FormatCount(file_limits::kMaxTextLines);
  else if (bytes > file_limits::kMaxFileBytes)
    why = FormatCount(bytes) + " bytes, more than " + FormatCount(file_limits::kMaxFileBytes);
  else return {};
  return "'" + DisplayText(path) + "' is not written: it would have " + why;
}

bool WithinFileLimits(const RunContext& run, std::string_view path, std::uint64_t bytes, std::size_t lines) {
  const std::string refusal = FileLimitsRefusal(path, bytes, lines);
  if (refusal.empty()) return true;
  AppendLog(run, refusal + "\r\n");
  return false;
}

Error NotWritten(std::string_view path) { return Error::At(ErrorKind::Refused, std::string(path), {}); }

}  // namespace brix
