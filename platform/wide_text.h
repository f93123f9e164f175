// UTF-8 and the UTF-16 of the Windows API, both ways without loss: a byte
// that is not part of valid UTF-8 becomes the lone low surrogate
// U+DC80..U+DCFF and comes back as that byte, so that any byte string
// survives the trip to the system and back. Windows only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brix::platform {

std::wstring WideText(std::string_view utf8);

// The UTF-8 of a UTF-16 text. A lone surrogate other than the ones WideText
// makes for stray bytes has no UTF-8: nullopt.
std::optional<std::string> Utf8Text(std::wstring_view wide);

}  // namespace brix::platform
