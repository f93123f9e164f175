// What a writer checks before it writes an engine file: that it stays
// within the limits its reader reads (formats/file_limits.h). A file beyond
// them is not written, with a log line that says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_context.h"

namespace brix {

// The lines of text that are not empty (a line end is LF).
std::size_t CountTextLines(std::string_view text);

// True when a file of bytes bytes and lines lines that are not empty (0 for
// a binary file) is within the limits. Otherwise logs "'PATH' is not
// written: it would have N lines that are not empty, more than M" (or "N
// bytes, more than M") and returns false.
bool WithinFileLimits(const RunContext& run, std::string_view path, std::uint64_t bytes, std::size_t lines);
// That line without its end where the file is beyond the limits, else empty.
std::string FileLimitsRefusal(std::string_view path, std::uint64_t bytes, std::size_t lines);

// What a writer fails with when it writes no file for a reason it has
// logged (a file beyond the limits, a value that is not finite): a Refused
// error without a system code, so that no file error box is shown for it.
Error NotWritten(std::string_view path);

}  // namespace brix
