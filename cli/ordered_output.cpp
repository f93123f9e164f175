#include "cli/ordered_output.h"

#include <new>
#include <string>
#include <utility>

namespace brix::cli {

OrderedOutput::OrderedOutput(std::size_t inputCount, std::FILE* out, std::FILE* err)
    : held_(inputCount), out_(out), err_(err) {}

void OrderedOutput::Write(std::size_t input, Stream stream, std::string_view text) {
  if (text.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (input == head_) {
    Emit(stream, text);
    return;
  }
  std::vector<Chunk>& chunks = held_[input].chunks;
  try {
    if (!chunks.empty() && chunks.back().stream == stream) chunks.back().text.append(text);
    else chunks.push_back({stream, std::string(text)});
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
}

void OrderedOutput::NoteLost() {
  std::lock_guard<std::mutex> lock(mutex_);
  failed_ = true;
}

void OrderedOutput::Finish(std::size_t input) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_[input].finished = true;
  while (head_ < held_.size() && held_[head_].finished) {
    ++head_;
    if (head_ == held_.size()) break;
    for (const Chunk& chunk : held_[head_].chunks) Emit(chunk.stream, chunk.text);
    held_[head_].chunks = {};
  }
}

bool OrderedOutput::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void OrderedOutput::Emit(Stream stream, std::string_view text) {
  std::FILE* file = stream == Stream::Out ? out_ : err_;
  if (!file) return;
  const bool onScreen = file == err_ || outIsTerminal_;
  if (onScreen) EraseStatusLine();
  // Flushed at once, so that log lines and message boxes keep their order
  // where both streams reach the same terminal or file.
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) failed_ = true;
  if (onScreen) midLine_ = text.back() != '\n';
  DrawStatusLine();
}

void OrderedOutput::SetStatusLine(std::string line, bool outIsTerminal) {
  std::lock_guard<std::mutex> lock(mutex_);
  outIsTerminal_ = outIsTerminal;
  EraseStatusLine();
  status_ = std::move(line);
  DrawStatusLine();
}

// Blanks over the line and the cursor back at its start: a carriage return
// and spaces work on every terminal and console.
void OrderedOutput::EraseStatusLine() {
  if (statusShown_ == 0 || !err_) return;
  const std::string blank = "\r" + std::string(statusShown_, ' ') + "\r";
  std::fwrite(blank.data(), 1, blank.size(), err_);
  std::fflush(err_);
  statusShown_ = 0;
}

void OrderedOutput::DrawStatusLine() {
  if (status_.empty() || statusShown_ != 0 || midLine_ || !err_) return;
  std::fwrite(status_.data(), 1, status_.size(), err_);
  std::fflush(err_);
  statusShown_ = status_.size();
}

}  // namespace brix::cli
