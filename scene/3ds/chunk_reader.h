// A bounded view of a 3DS chunk tree: every length is checked against what
// is left of its parent before anything is read, with no arithmetic that can
// wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>

namespace brix {

struct ChunkSpan {
  std::uint16_t id = 0;
  std::size_t begin = 0;  // offset of the 6-byte header
  std::size_t end = 0;    // one past the last byte of the chunk
  std::size_t dataBegin() const { return begin + 6; }
};

// Reads little-endian values from [pos, end) of a byte string; a read past
// the end fails and leaves the cursor failed.
class ByteCursor {
public:
  ByteCursor(std::string_view bytes, std::size_t begin, std::size_t end) : bytes_(bytes), pos_(begin), end_(end) {}

  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return ok_ ? end_ - pos_ : 0; }

  std::uint16_t U16();
  std::uint32_t U32();
  float F32();
  // A zero-terminated text that ends inside the range.
  std::string CString();
  // Skips count items of itemSize bytes, failing when they do not fit.
  bool Skip(std::size_t count, std::size_t itemSize);

private:
  bool Need(std::size_t n);
  std::string_view bytes_;
  std::size_t pos_;
  std::size_t end_;
  bool ok_ = true;
};

// The header of the chunk at offset, checked against limit.
bool ReadChunkAt(std::string_view bytes, std::size_t offset, std::size_t limit, ChunkSpan& out);

// Visits the child chunks of [begin, end) in file order without storing
// them, so that a list of millions of tiny chunks costs no memory. visit
// returns false to stop. Fails when visit stops, a header does not fit, a
// length is below 6 or a chunk runs past end; the chunks before the fault
// have been visited by then, so callers discard what they gathered.
template <typename Visit>
bool ForEachChunk(std::string_view bytes, std::size_t begin, std::size_t end, Visit&& visit) {
  std::size_t pos = begin;
  while (pos < end) {
    ChunkSpan span;
    if (!ReadChunkAt(bytes, pos, end, span) || !visit(span)) return false;
    pos = span.end;
  }
  return true;
}

// Keeps the first chunk of the given id seen in a walk.
inline void KeepFirst(std::optional<ChunkSpan>& slot, const ChunkSpan& chunk, std::uint16_t id) {
  if (chunk.id == id && !slot) slot = chunk;
}

}  // namespace brix
