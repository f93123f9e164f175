// The --output-dir of brix-convert.
#pragma once

#include <string>

#include "common/result.h"

namespace brix::cli {

// Success when directory is empty (the current directory) or names an
// existing directory, checked before anything is read or written: a run
// into a missing directory would only fail file by file. Errors, each with
// the line brix-convert shows as the reason (ErrorText): CannotOpen for a
// directory that does not exist, Refused for what is no directory.
Outcome CheckOutputDirectory(const std::string& directory);

}  // namespace brix::cli
