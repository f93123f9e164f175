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

bool IsProgressLine(std::string_view line) {
  static constexpr std::string_view kProgress[] = {
      "Reading ", "Contains ",  "Converting mesh...",    "...",
      "Writing ", "Creating '", "Processing base mesh ", "Working on muscle "};
  for (std::string_view prefix : kProgress)
    if (line.substr(0, prefix.size()) == prefix) return true;
  return false;
}

bool IsClosingLine(std::string_view line) { return line.substr(0, 2) == ">>"; }

namespace {

// A message box as one line: its line ends become spaces.
std::string MessageLine(const RecordedMessage& message) {
  std::string line = message.caption + ": " + message.text;
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

}  // namespace

std::string FailureReason(const InputRun& run) {
  for (const RecordedMessage& message : run.messages)
    if (message.icon == MessageIcon::Error) return MessageLine(message);
  std::string reason;
  for (const std::string& line : LogLines(run.log)) {
    if (IsClosingLine(line)) break;
    if (!line.empty() && !IsProgressLine(line)) reason = line;
  }
  if (reason.empty() && !run.messages.empty()) reason = MessageLine(run.messages.front());
  return reason;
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
