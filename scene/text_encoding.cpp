#include "scene/text_encoding.h"

#include <cstdint>

#include "common/display_text.h"
#include "common/number_format.h"

namespace brix {

TextEncoding EncodingByBom(std::string_view bytes) {
  if (bytes.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) return TextEncoding::Utf32LE;
  if (bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) return TextEncoding::Utf32BE;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::Utf8Bom;
  if (bytes.substr(0, 2) == "\xFF\xFE") return TextEncoding::Utf16LE;
  if (bytes.substr(0, 2) == "\xFE\xFF") return TextEncoding::Utf16BE;
  return TextEncoding::Plain;
}

std::size_t BomLength(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Plain: return 0;
    case TextEncoding::Utf8Bom: return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: return 2;
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE: return 4;
  }
  return 0;
}

namespace {

// The conversion of Utf16ToUtf8 into out, which holds the text before the
// first problem where it fails.
Outcome ConvertUtf16(std::string_view units, bool bigEndian, std::string& out) {
  out.clear();
  if (units.size() % 2 != 0) return Error::Malformed("its UTF-16 text ends in half a character");
  out.reserve(units.size() / 2);
  auto unit = [&](std::size_t at) {
    const auto hi = static_cast<unsigned char>(units[at + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(units[at + (bigEndian ? 1 : 0)]);
    return std::uint32_t(hi) << 8 | lo;
  };
  for (std::size_t at = 0; at < units.size(); at += 2) {
    std::uint32_t c = unit(at);
    if (c >= 0xD800 && c <= 0xDFFF) {
      const std::uint32_t low = at + 2 < units.size() ? unit(at + 2) : 0;
      if (c > 0xDBFF || low < 0xDC00 || low > 0xDFFF)
        return Error::Malformed("its UTF-16 text has a broken character at byte " + FormatInt(std::int64_t(at + 2)));
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    AppendUtf8(out, c);
  }
  return {};
}

}  // namespace

Result<std::string> Utf16ToUtf8(std::string_view units, bool bigEndian) {
  std::string out;
  if (Outcome converted = ConvertUtf16(units, bigEndian, out); !converted) return std::move(converted.error());
  return out;
}

std::string Utf16ToUtf8Start(std::string_view units, bool bigEndian) {
  std::string out;
  (void)ConvertUtf16(units, bigEndian, out);
  return out;
}

std::size_t FirstControlByte(std::string_view bytes) {
  auto control = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && (u < 0x09 || u > 0x0D);
  };
  // Blocks without one are passed over by a test the compiler makes wide.
  constexpr std::size_t kBlock = 64;
  std::size_t i = 0;
  for (; i + kBlock <= bytes.size(); i += kBlock) {
    bool any = false;
    for (std::size_t k = 0; k < kBlock; ++k) any |= control(bytes[i + k]);
    if (any) break;
  }
  for (; i < bytes.size(); ++i)
    if (control(bytes[i])) return i;
  return std::string_view::npos;
}

}  // namespace brix
