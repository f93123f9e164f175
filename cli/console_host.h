// The host of one input's conversion in brix-convert: each log line goes to
// stdout as the dialog's log shows it, with "\n" for its "\r\n"; each
// message box to stderr as "CAPTION: TEXT\n". With --list-outputs, whose
// stdout is the list, the log lines go to stderr too. Quiet, it leaves out
// the lines that only tell progress and names the input in the closing
// line: "'PATH': >>Import & creation successful".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "cli/ordered_output.h"
#include "common/host.h"

namespace brix::cli {

class ConsoleHost final : public Host {
public:
  ConsoleHost(OrderedOutput& output, std::size_t input, Stream logStream = Stream::Out)
      : output_(output), input_(input), logStream_(logStream) {}
  // Quiet: only problems, and the closing line naming inputPath.
  ConsoleHost(OrderedOutput& output, std::size_t input, Stream logStream, std::string inputPath)
      : output_(output), input_(input), logStream_(logStream), quiet_(true), inputPath_(std::move(inputPath)) {}

  void AppendLog(std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;

  // Ends the input's output: a "\r" still held goes out, and later inputs
  // may follow.
  void Finish();

private:
  void Put(std::string_view text);
  // Quiet: the whole lines of text (a last part without its "\n" is held)
  // that are not progress, the closing one naming the input.
  void PutQuiet(std::string_view text);
  void PutQuietLine(std::string_view line);

  OrderedOutput& output_;
  std::size_t input_;
  Stream logStream_;
  bool heldReturn_ = false;  // a "\r" at the end of the last text
  bool quiet_ = false;
  std::string inputPath_;
  std::string partLine_;  // quiet: the start of a line whose end has not come
};

}  // namespace brix::cli
