// Names and paths from a scene or the file system, as they are shown in a log
// line or a message box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brix {

// The text with every character that could change how it is shown escaped,
// so that a name cannot end a log line, start a forged one, add lines to a
// message box, steer a terminal or reorder what is printed after it:
// - a C0 control (a byte below 0x20) and DEL (0x7F) as "\xHH";
// - a byte from 0x80 to 0x9F that is not part of a valid UTF-8 sequence (a
//   C1 control in an 8-bit code page) as "\xHH";
// - the UTF-8 encoded C1 controls (U+0080 to U+009F) and the bidirectional
//   formatting characters (U+202A to U+202E, U+2066 to U+2069) as "\uHHHH".
// Any other text, UTF-8 or bytes of a code page, comes back unchanged.
std::string DisplayText(std::string_view text);

// The text as valid UTF-8, as JSON and glTF files must hold it: every byte
// that is not part of a valid UTF-8 sequence as "\xHH", the form DisplayText
// shows such bytes in; all else unchanged.
std::string Utf8Escaped(std::string_view text);

// The bytes back from what Utf8Escaped made of them: each "\xHH" of a byte
// from 0x80 up is that byte again (a name typed with such a sequence reads
// as the byte too); all else unchanged.
std::string Utf8Unescaped(std::string_view text);

// The length of the valid UTF-8 sequence at text[at] (1 to 4) and its code
// point; 0 when the bytes there are no valid UTF-8 sequence.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, std::uint32_t& codePoint);

// Appends the UTF-8 of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, std::uint32_t codePoint);

// True for the code points DisplayText shows as "\uHHHH": the C1 controls
// and the bidirectional formatting characters.
constexpr bool IsHiddenFormatting(std::uint32_t codePoint) {
  return (codePoint >= 0x80 && codePoint <= 0x9F) || (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace brix
