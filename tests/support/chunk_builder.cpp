/*
 * Appends little-endian values and nested chunks to one growing byte string. Begin writes a header
 * with a zero length and remembers where it starts; End closes the innermost open chunk and fills
 * the length in. Calls must therefore pair up, and bytes are complete once the last chunk is
 * closed.
 */
#include "tests/support/chunk_builder.h"

#include <utility>

#include "common/bytes.h"

namespace brix {

ChunkBuilder& ChunkBuilder::Begin(std::uint16_t id) {
  open_.push_back({bytes_.size(), std::nullopt});
  U16(id);
  return U32(0);
}

ChunkBuilder& ChunkBuilder::End() {
  Open o = open_.back();
  open_.pop_back();
  // The length counts the six header bytes too: a chunk holding one U16 stores 8. A forced length
  // changes this field alone, not the bytes written.
  std::uint32_t length = o.forced ? *o.forced : static_cast<std::uint32_t>(bytes_.size() - o.start);
  StoreU32LE(bytes_.data() + o.start + 2, length);
  return *this;
}

ChunkBuilder& ChunkBuilder::ForceLength(std::uint32_t length) {
  open_.back().forced = length;
  return *this;
}

ChunkBuilder& ChunkBuilder::U8(std::uint8_t value) {
  bytes_.push_back(static_cast<char>(value));
  return *this;
}

ChunkBuilder& ChunkBuilder::U16(std::uint16_t value) {
  char bytes[2];
  StoreU16LE(bytes, value);
  return Raw(bytes, sizeof bytes);
}

ChunkBuilder& ChunkBuilder::U32(std::uint32_t value) {
  char bytes[4];
  StoreU32LE(bytes, value);
  return Raw(bytes, sizeof bytes);
}

ChunkBuilder& ChunkBuilder::F32(float value) {
  char bytes[4];
  StoreF32LE(bytes, value);
  return Raw(bytes, sizeof bytes);
}

ChunkBuilder& ChunkBuilder::Str(const std::string& text) {
  bytes_.append(text);
  bytes_.push_back('\0');
  return *this;
}

ChunkBuilder& ChunkBuilder::Raw(const std::string& bytes) {
  bytes_.append(bytes);
  return *this;
}

ChunkBuilder& ChunkBuilder::Raw(const char* data, std::size_t size) {
  bytes_.append(data, size);
  return *this;
}

ChunkBuilder& ChunkBuilder::Reserve(std::size_t size) {
  bytes_.reserve(size);
  return *this;
}

std::string ChunkBuilder::Take() {
  std::string taken = std::move(bytes_);
  bytes_.clear();
  // Clearing the open chunks as well matters, because their start offsets refer to the bytes just
  // handed over.
  open_.clear();
  return taken;
}

ChunkBuilder& ChunkBuilder::Leaf(std::uint16_t id, const std::string& payload) { return Begin(id).Raw(payload).End(); }

}  // namespace brix
