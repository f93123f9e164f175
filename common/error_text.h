// The one place an Error becomes the text users read, so that the same
// failure reads the same in the log, in a message box and on stderr.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace brix {

// What users read when memory runs out, wherever it does.
inline constexpr std::string_view kOutOfMemoryText = "Out of memory: the run is stopped";

// What went wrong, one line without its end: kOutOfMemoryText for memory
// running out; the system's text for an error with a system code; else the
// reason. Callers put the file or the part concerned around it.
std::string ErrorText(const Error& error);

// Whether the error is that no file handle was left, to the process or to
// the system ("Too many open files"): the file itself may be fine, so it is
// named as such where a missing file would be told apart.
bool OutOfFileHandles(const Error& error);

}  // namespace brix
