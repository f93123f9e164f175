// Texts at the Windows API: UTF-8 inside the program, UTF-16 at the calls.
#pragma once

#include <string>
#include <string_view>

#include "platform/wide_text.h"

namespace brix::win32 {

inline std::wstring Wide(std::string_view utf8) { return platform::WideText(utf8); }

// A lone surrogate that stands for no byte (typed or pasted) becomes U+FFFD.
inline std::string Utf8(std::wstring_view wide) {
  if (std::optional<std::string> text = platform::Utf8Text(wide)) return *text;
  std::wstring mended(wide);
  for (std::size_t i = 0; i < mended.size(); ++i) {
    const wchar_t unit = mended[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < mended.size() && mended[i + 1] >= 0xDC00 && mended[i + 1] <= 0xDFFF) {
      ++i;
    } else if ((high || (unit >= 0xDC00 && unit <= 0xDC7F)) || (unit >= 0xDD00 && unit <= 0xDFFF)) {
      mended[i] = 0xFFFD;
    }
  }
  return platform::Utf8Text(mended).value_or(std::string());
}

}  // namespace brix::win32
