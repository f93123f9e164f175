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

  mutable std::mutex mutex_;
  std::vector<Held> held_;
  std::size_t head_ = 0;  // the earliest unfinished input
  std::FILE* out_;
  std::FILE* err_;
  bool failed_ = false;
};

}  // namespace brix::cli
