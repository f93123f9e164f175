#include "scene/3ds/chunk_reader.h"

#include <cstring>

#include "common/bytes.h"

namespace brix {

bool ByteCursor::Need(std::size_t n) {
  if (!ok_ || n > end_ - pos_) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint16_t ByteCursor::U16() {
  if (!Need(2)) return 0;
  const std::uint16_t value = LoadU16LE(bytes_.data() + pos_);
  pos_ += 2;
  return value;
}

std::uint32_t ByteCursor::U32() {
  if (!Need(4)) return 0;
  const std::uint32_t value = LoadU32LE(bytes_.data() + pos_);
  pos_ += 4;
  return value;
}

float ByteCursor::F32() {
  if (!Need(4)) return 0;
  const float value = LoadF32LE(bytes_.data() + pos_);
  pos_ += 4;
  return value;
}

std::string ByteCursor::CString() {
  if (!ok_) return {};
  const void* zero = std::memchr(bytes_.data() + pos_, 0, end_ - pos_);
  if (!zero) {
    ok_ = false;
    return {};
  }
  std::size_t length = static_cast<const char*>(zero) - (bytes_.data() + pos_);
  std::string text(bytes_.substr(pos_, length));
  pos_ += length + 1;
  return text;
}

bool ByteCursor::Skip(std::size_t count, std::size_t itemSize) {
  if (!ok_) return false;
  if (itemSize != 0 && count > (end_ - pos_) / itemSize) {
    ok_ = false;
    return false;
  }
  pos_ += count * itemSize;
  return true;
}

bool ReadChunkAt(std::string_view bytes, std::size_t offset, std::size_t limit, ChunkSpan& out) {
  if (limit > bytes.size() || offset > limit || limit - offset < 6) return false;
  ByteCursor cursor(bytes, offset, limit);
  out.id = cursor.U16();
  std::uint32_t length = cursor.U32();
  if (length < 6 || length > limit - offset) return false;
  out.begin = offset;
  out.end = offset + length;
  return true;
}

}  // namespace brix
