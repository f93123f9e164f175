// The --output-dir of brix-convert.
#pragma once

#include <string>

namespace brix::cli {

// True when directory is empty (the current directory) or names an existing
// directory. Otherwise false with the reason, before anything is read or
// written: a run into a missing directory would only fail file by file.
bool CheckOutputDirectory(const std::string& directory, std::string& reason);

}  // namespace brix::cli
