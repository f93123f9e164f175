// The encodings of a text scene (OBJ) as its first bytes tell them: a byte
// order mark for UTF-8, UTF-16 or UTF-32, and the conversion of UTF-16 to
// the UTF-8 that the OBJ reader parses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

enum class TextEncoding {
  Plain,    // no byte order mark: UTF-8 or ASCII as it stands
  Utf8Bom,  // EF BB BF
  Utf16LE,  // FF FE
  Utf16BE,  // FE FF
  Utf32LE,  // FF FE 00 00
  Utf32BE,  // 00 00 FE FF
};

TextEncoding EncodingByBom(std::string_view bytes);

// The length of the byte order mark of an encoding (0 for Plain).
std::size_t BomLength(TextEncoding encoding);

// UTF-16 text (without its mark) as UTF-8; at most 3 bytes per 2-byte
// unit, so never more than 1.5 times the input. A Malformed error (without
// a file) for an odd byte count or a surrogate without its pair (its offset
// counted from the file's start, the 2-byte mark included).
Result<std::string> Utf16ToUtf8(std::string_view units, bool bigEndian);

// The same as far as the text is sound: the UTF-8 of the text before the
// problem Utf16ToUtf8 would fail with (nothing for an odd byte count).
std::string Utf16ToUtf8Start(std::string_view units, bool bigEndian);

// The offset of the first byte below 0x20 that is no tab, line feed,
// vertical tab, form feed or carriage return, or npos when there is none.
std::size_t FirstControlByte(std::string_view bytes);

}  // namespace brix
