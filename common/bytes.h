// Little-endian loads and stores of the fixed-size values that the binary
// files hold (3DS chunks, glTF containers, SRF files), whatever the host's
// byte order. Each works byte by byte on a pointer to at least as many bytes
// as the value has: no alignment is needed, no type is punned through a
// pointer, and every function is constexpr.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace brix {

// The byte types a buffer may be made of.
template <typename B>
concept ByteType = std::same_as<B, char> || std::same_as<B, unsigned char> || std::same_as<B, signed char> ||
    std::same_as<B, std::byte>;

namespace bytes_detail {

template <ByteType B>
constexpr std::uint32_t At(const B* p, int i) {
  return std::uint32_t(static_cast<unsigned char>(p[i]));
}

template <ByteType B>
constexpr void Put(B* p, int i, std::uint32_t value) {
  p[i] = static_cast<B>(static_cast<unsigned char>(value & 0xFF));
}

}  // namespace bytes_detail

template <ByteType B>
constexpr std::uint8_t LoadU8(const B* p) {
  return static_cast<std::uint8_t>(bytes_detail::At(p, 0));
}

template <ByteType B>
constexpr std::uint16_t LoadU16LE(const B* p) {
  return static_cast<std::uint16_t>(bytes_detail::At(p, 0) | (bytes_detail::At(p, 1) << 8));
}

template <ByteType B>
constexpr std::uint32_t LoadU32LE(const B* p) {
  return bytes_detail::At(p, 0) | (bytes_detail::At(p, 1) << 8) | (bytes_detail::At(p, 2) << 16) |
         (bytes_detail::At(p, 3) << 24);
}

template <ByteType B>
constexpr std::int16_t LoadI16LE(const B* p) {
  return static_cast<std::int16_t>(LoadU16LE(p));
}

template <ByteType B>
constexpr std::int32_t LoadI32LE(const B* p) {
  return static_cast<std::int32_t>(LoadU32LE(p));
}

template <ByteType B>
constexpr float LoadF32LE(const B* p) {
  return std::bit_cast<float>(LoadU32LE(p));
}

template <ByteType B>
constexpr void StoreU8(B* p, std::uint8_t value) {
  bytes_detail::Put(p, 0, value);
}

template <ByteType B>
constexpr void StoreU16LE(B* p, std::uint16_t value) {
  bytes_detail::Put(p, 0, value);
  bytes_detail::Put(p, 1, std::uint32_t(value) >> 8);
}

template <ByteType B>
constexpr void StoreU32LE(B* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_detail::Put(p, i, value >> (8 * i));
}

template <ByteType B>
constexpr void StoreI32LE(B* p, std::int32_t value) {
  StoreU32LE(p, static_cast<std::uint32_t>(value));
}

template <ByteType B>
constexpr void StoreF32LE(B* p, float value) {
  StoreU32LE(p, std::bit_cast<std::uint32_t>(value));
}

}  // namespace brix
