// The lines of OBJ text as its readers walk them: each line that is not
// blank, its leading blanks left out, split into its first word and the
// rest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace brix {

inline constexpr std::string_view kObjBlanks = " \t\r\v\f";

// Calls visit(word, rest) for each line of text that holds more than
// blanks; a comment's word starts with "#". visit returns false to stop.
template <typename Visit>
void ForEachObjLine(std::string_view text, Visit visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t first = line.find_first_not_of(kObjBlanks);
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    const std::size_t wordEnd = std::min(line.find_first_of(kObjBlanks), line.size());
    if (!visit(line.substr(0, wordEnd), line.substr(wordEnd))) return;
  }
}

}  // namespace brix
