// The bytes a text-mode file holds for a text: every "\n" stored as CR LF,
// as the runs write their text files.
#pragma once

#include <string>
#include <string_view>

namespace brix::test {

inline std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace brix::test
