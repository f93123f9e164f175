// The host of one input's conversion in brix-convert: each log line goes to
// stdout as the dialog's log shows it, with "\n" for its "\r\n"; each
// message box to stderr as "CAPTION: TEXT\n". With --list-outputs, whose
// stdout is the list, the log lines go to stderr too.
#pragma once

#include <cstddef>

#include "cli/ordered_output.h"
#include "common/host.h"

namespace brix::cli {

class ConsoleHost final : public Host {
public:
  ConsoleHost(OrderedOutput& output, std::size_t input, Stream logStream = Stream::Out)
      : output_(output), input_(input), logStream_(logStream) {}

  void AppendLog(std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;

  // Ends the input's output: a "\r" still held goes out, and later inputs
  // may follow.
  void Finish();

private:
  void Put(std::string_view text);

  OrderedOutput& output_;
  std::size_t input_;
  Stream logStream_;
  bool heldReturn_ = false;  // a "\r" at the end of the last text
};

}  // namespace brix::cli
