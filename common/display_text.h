// Names and paths from a scene or the file system, as they are shown in a log
// line or a message box.
#pragma once

#include <string>
#include <string_view>

namespace brix {

// The text with every control character (a byte below 0x20, and 0x7F) shown
// as an escape "\xHH", so that a name cannot end a log line, start a forged
// one or add lines to a message box. Any other text comes back unchanged.
std::string DisplayText(std::string_view text);

}  // namespace brix
