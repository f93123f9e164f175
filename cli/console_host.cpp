#include "cli/console_host.h"

#include <new>
#include <string>

#include "cli/input_run.h"
#include "common/display_text.h"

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
  if (quiet_) PutQuiet(out);
  else output_.Write(input_, logStream_, out);
}

void ConsoleHost::PutQuiet(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    if (partLine_.empty()) {
      PutQuietLine(text.substr(start, end - start));
    } else {
      partLine_.append(text.substr(start, end - start));
      PutQuietLine(partLine_);
      partLine_.clear();
    }
    start = end + 1;
  }
  partLine_.append(text.substr(start));
}

void ConsoleHost::PutQuietLine(std::string_view line) {
  if (IsProgressLine(line)) return;
  std::string out;
  if (IsClosingLine(line)) out = "'" + DisplayText(inputPath_) + "': ";
  out += line;
  out += '\n';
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
  if (quiet_) {
    if (heldReturn_) partLine_ += '\r';
    if (!partLine_.empty()) {
      try {
        PutQuietLine(partLine_);
      } catch (const std::bad_alloc&) {
        output_.NoteLost();
      }
    }
    partLine_.clear();
  } else if (heldReturn_) {
    output_.Write(input_, logStream_, "\r");
  }
  heldReturn_ = false;
  output_.Finish(input_);
}

}  // namespace brix::cli
