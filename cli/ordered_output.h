// The output of several conversions that run at once, put out in input
// order: the earliest unfinished input writes straight through, later ones
// are held until every input before them has finished.
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brix::cli {

enum class Stream { Out, Err };

class OrderedOutput {
public:
  // A null stream drops what is written to it.
  OrderedOutput(std::size_t inputCount, std::FILE* out, std::FILE* err);
  OrderedOutput(const OrderedOutput&) = delete;
  OrderedOutput& operator=(const OrderedOutput&) = delete;

  // Safe to call from any thread; one input's texts keep their order, across
  // both streams. A text that cannot be held for want of memory is lost,
  // and the output counts as failed.
  void Write(std::size_t input, Stream stream, std::string_view text);
  // A text was lost before it reached Write (for want of memory).
  void NoteLost();
  // The input has written everything; what later inputs hold may follow.
  void Finish(std::size_t input);
  // A write to either stream failed.
  bool failed() const;

  // A line at the foot of stderr that is redrawn in place (the progress of
  // a batch on a terminal): taken away before anything else is written and
  // drawn again once a written text ends its line; texts to stdout take it
  // away only where stdout is a terminal too (outIsTerminal). Empty takes
  // it away.
  void SetStatusLine(std::string line, bool outIsTerminal);

private:
  struct Chunk {
    Stream stream;
    std::string text;
  };
  struct Held {
    std::vector<Chunk> chunks;
    bool finished = false;
  };

  void Emit(Stream stream, std::string_view text);
  void EraseStatusLine();
  void DrawStatusLine();

  mutable std::mutex mutex_;
  std::vector<Held> held_;
  std::size_t head_ = 0;  // the earliest unfinished input
  std::FILE* out_;
  std::FILE* err_;
  bool failed_ = false;
  std::string status_;           // the status line, or empty
  std::size_t statusShown_ = 0;  // the length of the one on the screen, 0 for none
  bool midLine_ = false;         // the last text written did not end its line
  bool outIsTerminal_ = false;   // stdout shares the status line's screen
};

}  // namespace brix::cli
