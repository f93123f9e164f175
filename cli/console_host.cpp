#include "cli/console_host.h"

#include <new>
#include <string>

namespace brix::cli {

void ConsoleHost::AppendLog(std::string_view text) {
  if (text.empty()) return;
  // A text that cannot be had for want of memory is lost, and the log
  // counts as not written in full; the run goes on.
  try {
    Put(text);
  } catch (const std::bad_alloc&) {
    output_.NoteLost();
  }
}

void ConsoleHost::Put(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  // A line end may be split between two texts.
  if (heldReturn_ && text.front() != '\n') out += '\r';
  heldReturn_ = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 == text.size()) {
      heldReturn_ = true;
    } else if (text[i + 1] != '\n') {
      out += '\r';
    }
  }
  output_.Write(input_, logStream_, out);
}

void ConsoleHost::ShowMessage(std::string_view caption, std::string_view text, MessageIcon) {
  try {
    std::string line(caption);
    line += ": ";
    line += text;
    line += '\n';
    output_.Write(input_, Stream::Err, line);
  } catch (const std::bad_alloc&) {
    output_.NoteLost();
  }
}

void ConsoleHost::Finish() {
  if (heldReturn_) output_.Write(input_, logStream_, "\r");
  heldReturn_ = false;
  output_.Finish(input_);
}

}  // namespace brix::cli
