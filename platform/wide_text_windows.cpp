/*
 * Converts between UTF-8 and UTF-16 by hand, since the system's converters would not keep invalid
 * bytes. WideText decodes one sequence at a time and turns each byte that fails into a lone low
 * surrogate; Utf8Text joins surrogate pairs, turns those lone units back into bytes and refuses
 * other lone surrogates.
 */
#include "platform/wide_text.h"

namespace brix::platform {
namespace {

// The code point of the valid UTF-8 sequence at text[i], and its length;
// length 0 when the byte there starts none.
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  std::size_t count;
  char32_t point;
  char32_t least;
  // The lead byte gives the length, the first bits of the point and the least point that needs
  // this length. E2 82 AC starts with 2 and grows to 0x82, then 0x20AC; C0 80 yields 0, below
  // 0x80, and is refused as overlong.
  if ((lead & 0xE0) == 0xC0) count = 2, point = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) count = 3, point = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) count = 4, point = lead & 0x07, least = 0x10000;
  else return 0;
  if (i + count > text.size()) return 0;
  for (std::size_t k = 1; k < count; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
  if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
  // Set only once every check has passed, so that a zero length tells the caller of failure; the
  // returned point cannot, as U+0000 is valid.
  length = count;
  return point;
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::wstring WideText(std::string_view utf8) {
  std::wstring wide;
  // Enough for any input: no sequence gives more units than it has bytes.
  wide.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length;
    const char32_t point = DecodeUtf8(utf8, i, length);
    if (length == 0) {
      // ASCII always decodes, so the byte is at least 0x80 and the unit falls in DC80..DCFF: E9
      // becomes DCE9. Only this one byte is skipped, as the next may start a valid sequence.
      wide += static_cast<wchar_t>(0xDC00 | static_cast<unsigned char>(utf8[i]));
      ++i;
      continue;
    }
    if (point >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
      wide += static_cast<wchar_t>(0xD800 | ((point - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 | ((point - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(point);
    }
    i += length;
  }
  return wide;
}

std::optional<std::string> Utf8Text(std::wstring_view wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(wide[i]);
    // Pairs are tried first, as their low half may also lie in DC80..DCFF. WideText writes a high
    // surrogate only with its low one, so a stray byte's unit is never taken for half of a pair.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
      const char32_t low = static_cast<char16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    if (unit >= 0xDC80 && unit <= 0xDCFF) {
      utf8 += static_cast<char>(unit & 0xFF);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return std::nullopt;
    } else {
      AppendUtf8(utf8, unit);
    }
  }
  return utf8;
}

}  // namespace brix::platform
