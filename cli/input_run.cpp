#include "cli/input_run.h"

#include "common/display_text.h"
#include "platform/files.h"
#include "platform/system.h"

namespace brix::cli {

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(log.substr(start));
      break;
    }
    std::size_t cut = end > start && log[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(log.substr(start, cut - start));
    start = end + 1;
  }
  return lines;
}

std::string WhyUnreadable(const std::string& path) {
  const std::string shown = "'" + DisplayText(path) + "'";
  // Opening never waits, not even for a FIFO without a writer.
  platform::File file;
  platform::FileStatus status;
  if (const int error = file.OpenForReading(path, status); error != 0) {
    const std::string text = platform::SystemErrorText(error);
    return shown + ": " + (text.empty() ? "cannot be opened" : text);
  }
  if (status.kind == platform::FileKind::Directory) return shown + " is a directory";
  if (status.kind != platform::FileKind::Regular) return shown + " is not a regular file";
  return {};
}

const char* RunKindName(const ConversionRequest& request) {
  if (request.muscleMode) return "muscle";
  if (request.genFurn) return "furniture";
  if (request.genBldg) return "building";
  return "general";
}

}  // namespace brix::cli
