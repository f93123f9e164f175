// A bounded view of a 3DS chunk tree: every length is checked against what
// is left of its parent before anything is read, with no arithmetic that can
// wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  ByteCursor(std::string_view bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), pos_(begin), end_(end) {}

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

// The child chunks of [begin, end), in file order. Fails when a header does
// not fit, a length is below 6, or a chunk runs past end.
bool ReadChunkList(std::string_view bytes, std::size_t begin, std::size_t end, std::vector<ChunkSpan>& out);

// The header of the chunk at offset, checked against limit.
bool ReadChunkAt(std::string_view bytes, std::size_t offset, std::size_t limit, ChunkSpan& out);

// The first chunk of a list with the given id, or nullptr.
const ChunkSpan* FindChunk(const std::vector<ChunkSpan>& chunks, std::uint16_t id);

}  // namespace brix
