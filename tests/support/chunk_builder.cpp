#include "tests/support/chunk_builder.h"

#include <bit>
#include <utility>

namespace brix {

ChunkBuilder& ChunkBuilder::Begin(std::uint16_t id) {
  open_.push_back({bytes_.size(), std::nullopt});
  U16(id);
  return U32(0);
}

ChunkBuilder& ChunkBuilder::End() {
  Open o = open_.back();
  open_.pop_back();
  std::uint32_t length = o.forced ? *o.forced : static_cast<std::uint32_t>(bytes_.size() - o.start);
  for (int i = 0; i < 4; ++i) bytes_[o.start + 2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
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
  U8(static_cast<std::uint8_t>(value));
  return U8(static_cast<std::uint8_t>(value >> 8));
}

ChunkBuilder& ChunkBuilder::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value));
  return U16(static_cast<std::uint16_t>(value >> 16));
}

ChunkBuilder& ChunkBuilder::F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }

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
  open_.clear();
  return taken;
}

ChunkBuilder& ChunkBuilder::Leaf(std::uint16_t id, const std::string& payload) {
  return Begin(id).Raw(payload).End();
}

}  // namespace brix
