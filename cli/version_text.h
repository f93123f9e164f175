// What brix-convert --version prints.
#pragma once

#include <string>

namespace brix::cli {

// "brix-convert 1.0" on the first line (what scripts and help2man read),
// then the commit and build type, the scene formats this build reads and
// the libraries it reads them with, one line each.
std::string VersionText();

}  // namespace brix::cli
