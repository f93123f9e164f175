/*
 * Pins the little-endian loads and stores against literal bytes, then against each other in round
 * trips. The literal checks matter because a load and a store that shared a wrong byte order would
 * still round-trip.
 */
#include "common/bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brix {
namespace {

// Decoded at compile time: the loads are usable in constant expressions.
constexpr unsigned char kBytes[] = {0x01, 0x02, 0x03, 0x84};
static_assert(LoadU16LE(kBytes) == 0x0201);
static_assert(LoadU32LE(kBytes) == 0x84030201u);
static_assert(LoadI32LE(kBytes) == std::int32_t(0x84030201u));

TEST(BytesTest, LoadsTakeTheLowByteFirstFromAnyByteType) {
  const char text[] = "\xFF\xFE\x00\x80";
  EXPECT_EQ(LoadU8(text), 0xFF);
  EXPECT_EQ(LoadU16LE(text), 0xFEFF);
  // 0xFEFF is 65279, and as a signed 16-bit value 65279 - 65536 = -257.
  EXPECT_EQ(LoadI16LE(text), -257);
  EXPECT_EQ(LoadU32LE(text), 0x8000FEFFu);
  // Reads from an odd offset: FE 00 80, then the literal's terminating zero as the high byte.
  EXPECT_EQ(LoadI32LE(text + 1), std::int32_t(0x008000FEu));
  const std::byte raw[] = {std::byte{0x00}, std::byte{0x00}, std::byte{0x80}, std::byte{0x3F}};
  EXPECT_EQ(LoadF32LE(raw), 1.0f);
}

TEST(BytesTest, StoresRoundTripEveryWidth) {
  unsigned char b[4] = {};
  StoreU16LE(b, 0xBEEF);
  EXPECT_EQ(b[0], 0xEF);
  EXPECT_EQ(b[1], 0xBE);
  StoreU32LE(b, 0x01020304u);
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  StoreI32LE(b, -2);
  EXPECT_EQ(LoadI32LE(b), -2);
  EXPECT_EQ(LoadU32LE(b), 0xFFFFFFFEu);
  char c[4];
  for (float value : {0.0f, -0.0f, 1.5f, -1e30f, std::numeric_limits<float>::denorm_min()}) {
    StoreF32LE(c, value);
    EXPECT_EQ(LoadF32LE(c), value);
    // -0.0f == 0.0f holds, so equality alone would miss a lost sign bit.
    EXPECT_EQ(std::signbit(LoadF32LE(c)), std::signbit(value));
  }
  StoreF32LE(c, std::numeric_limits<float>::quiet_NaN());
  // NaN compares unequal even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(LoadF32LE(c)));
}

}  // namespace
}  // namespace brix
