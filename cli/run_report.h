// The --report of brix-convert: a JSON account of each input's run.
#pragma once

#include <string>
#include <vector>

#include "cli/convert_options.h"
#include "cli/input_run.h"

namespace brix::cli {

// The report as JSON text (UTF-8, two-space indent, ending in "\n"): per
// input the run kind and options, status and closing line, log lines,
// message boxes, files read, and each file written with its size and
// SHA-256 as it is on the disk now. Bytes that are not UTF-8 (names are
// byte strings) come out as U+FFFD, so any name gives valid JSON.
std::string ReportJson(const ConvertOptions& options, const std::vector<InputRun>& runs);

}  // namespace brix::cli
