// The command line of brix-convert.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dispatch.h"

namespace brix::cli {

// Exit statuses.
inline constexpr int kExitSuccess = 0;  // every run's status is not negative
inline constexpr int kExitFailed = 1;   // a run failed, or its log could not be written
inline constexpr int kExitUsage = 2;    // the command line cannot be used

// How much of each run brix-convert prints.
enum class LogDetail {
  Quiet,    // problems, message boxes, and one closing line naming its input
  Normal,   // the run's whole log, as the dialog shows it
  Verbose,  // that, and the time each run took
};

struct ConvertOptions {
  // Everything but the input path, which each INPUT fills in.
  ConversionRequest request;
  std::vector<std::string> inputs;
  std::optional<std::string> jointsPath;  // --joints
  int jobs = 1;
  double unitScale = 1.0;  // --unit-scale: every scene position is multiplied by it
  LogDetail detail = LogDetail::Normal;  // --quiet, --verbose
  bool watch = false;                    // --watch: convert again whenever what was read changes
  bool strict = false;                   // --strict: a run that warns fails
  // For build systems.
  bool listOutputs = false;                // --list-outputs: print the files the run would write
  std::optional<std::string> depfilePath;  // --depfile
  // --depfile-target: the depfile's targets in place of the files written
  std::vector<std::string> depfileTargets;
  std::optional<std::string> reportPath;   // --report
};

struct ParsedCommandLine {
  // Set when the program ends here with this status: after --help or
  // --version (printed to out) or a usage error (one line on err).
  std::optional<int> exitStatus;
  ConvertOptions options;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The request for one input: with --muscle and no prefix, the SRF file is
// named after the input.
ConversionRequest RequestFor(const ConvertOptions& options, const std::string& input);

}  // namespace brix::cli
