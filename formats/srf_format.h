// The SRF surface file, as its writer lays it out and its reader checks it.
//
// Binary: every integer is 32 bits two's complement, every real a 32-bit
// IEEE 754 float, all little-endian on every host. There is no magic number,
// no version and no count of variants. With P the polygon count and V the
// vertex count of the base mesh, the sections follow one another:
//
//   header          P (i32), V (i32)
//   positions       V points: x, y, z (f32 each)
//   polygons        P times four vertex indexes (u32): a triangle's three,
//                   the third repeated
//   normals         V points
//   fixed integers  three i32, each 100
//   corner UVs      for corner 0, 1, 2, 3 in turn: P pairs (u, v) of f32;
//                   corner 3 equals corner 2
//   polygon bytes   one zero byte per polygon
//   closing zeros   4 + 4 + 16 + 8 zero bytes
//   variants        to the end of the file, one block per variant: its name
//                   length L (u32), the L bytes of its name (no terminator),
//                   then V points. The block holds no vertex count: every
//                   variant has as many vertices as the base.
//
// A file without variants thus has 52 + 24 V + 49 P bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brix::srf_format {

inline constexpr std::size_t kCountSize = 4;                // P, V, a variant's name length
inline constexpr std::size_t kHeaderSize = 2 * kCountSize;  // P then V
inline constexpr std::size_t kValueSize = 4;                // an i32, u32 or f32
inline constexpr std::size_t kPointSize = 3 * kValueSize;   // x, y, z
inline constexpr std::size_t kCornersPerPolygon = 4;        // the triangle's three and the third again
inline constexpr std::size_t kPolygonSize = kCornersPerPolygon * kValueSize;
inline constexpr std::size_t kRepeatedCorner = 2;  // the fourth corner repeats this one
inline constexpr std::size_t kFixedIntegerCount = 3;
inline constexpr std::int32_t kFixedIntegerValue = 100;
inline constexpr std::size_t kFixedIntegersSize = kFixedIntegerCount * kValueSize;
inline constexpr std::size_t kTexCoordSize = 2 * kValueSize;      // u, v
inline constexpr std::size_t kPolygonZeroBytes = 1;               // per polygon
inline constexpr std::size_t kClosingZeroBytes = 4 + 4 + 16 + 8;  // four zero fields

// No SRF file Brix writes holds more variants (one per .3ds file of a
// folder tree); a reader refuses a file with more, so that what it makes of
// one stays bounded.
inline constexpr std::size_t kMaxVariants = std::size_t(1) << 16;

// The bytes before the variant blocks.
constexpr std::uint64_t BaseSize(std::uint64_t vertexCount, std::uint64_t polygonCount) {
  return kHeaderSize + 2 * kPointSize * vertexCount + kFixedIntegersSize +
         (kPolygonSize + kCornersPerPolygon * kTexCoordSize + kPolygonZeroBytes) * polygonCount + kClosingZeroBytes;
}

static_assert(BaseSize(0, 0) == 52 && BaseSize(1, 0) == 52 + 24 && BaseSize(0, 1) == 52 + 49);

}  // namespace brix::srf_format
