// The command line of brix-inspect.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brix::inspect {

// Exit statuses.
inline constexpr int kExitWellFormed = 0;  // every file is well formed
inline constexpr int kExitMalformed = 1;   // a file is not, or cannot be read
inline constexpr int kExitUsage = 2;       // the command line cannot be used

struct InspectOptions {
  std::vector<std::string> files;
  bool check = false;  // problems only
  bool json = false;   // one JSON document
  bool dump = false;   // every value
};

struct ParsedInspectLine {
  // Set when the program ends here with this status: after --help or
  // --version (printed to out) or a usage error (one line on err).
  std::optional<int> exitStatus;
  InspectOptions options;
};

ParsedInspectLine ParseInspectLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Inspects every file and prints the form the options ask for. Returns the
// exit status: kExitWellFormed or kExitMalformed.
int RunInspect(const InspectOptions& options, std::ostream& out);

}  // namespace brix::inspect
