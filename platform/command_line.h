// The command line that starts a Windows program: the program and its
// arguments, each quoted so that the C runtime splits them again as they
// were. Windows only.
#pragma once

#include <string>
#include <vector>

namespace brix::platform {

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace brix::platform
