// Builds a 3DS chunk tree byte by byte: the scenes of the tests, the
// benchmarks, the fuzz seeds and the examples are built with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brix {

class ChunkBuilder {
public:
  // Begin and End nest; End patches the length unless one was forced.
  ChunkBuilder& Begin(std::uint16_t id);
  ChunkBuilder& End();
  // Makes the innermost open chunk store this length instead of its true one.
  ChunkBuilder& ForceLength(std::uint32_t length);
  ChunkBuilder& U8(std::uint8_t value);
  ChunkBuilder& U16(std::uint16_t value);
  ChunkBuilder& U32(std::uint32_t value);
  ChunkBuilder& F32(float value);
  ChunkBuilder& Str(const std::string& text);  // with its terminating zero
  ChunkBuilder& Raw(const std::string& bytes);
  ChunkBuilder& Raw(const char* data, std::size_t size);
  // A complete chunk holding raw payload bytes.
  ChunkBuilder& Leaf(std::uint16_t id, const std::string& payload);

  const std::string& bytes() const { return bytes_; }
  // Room for size bytes in all, so that a large chunk is built without
  // growing its buffer again and again.
  ChunkBuilder& Reserve(std::size_t size);
  // Hands over the bytes, leaving the builder empty.
  std::string Take();

private:
  struct Open {
    std::size_t start;
    std::optional<std::uint32_t> forced;
  };
  std::string bytes_;
  std::vector<Open> open_;
};

}  // namespace brix
