// brix-convert: the four conversions of the dialog from the command line.
#include <cstdio>
#include <iostream>

#include "cli/convert_all.h"
#include "cli/convert_options.h"
#include "cli/joints_file.h"
#include "cli/ordered_output.h"
#include "cli/output_directory.h"

int main(int argc, char** argv) {
  using namespace brix;
  using namespace brix::cli;

  ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const ConvertOptions& options = parsed.options;

  if (std::string reason; !CheckOutputDirectory(options.request.outputDir, reason)) {
    std::cerr << "brix-convert: " << reason << "\n";
    return kExitUsage;
  }

  JointDescList jointDescs;
  if (options.jointsPath) {
    std::string reason;
    if (!LoadJointsFile(*options.jointsPath, jointDescs, reason)) {
      std::cerr << "brix-convert: " << reason << "\n";
      return kExitUsage;
    }
  }

  OrderedOutput output(options.inputs.size(), stdout, stderr);
  const bool succeeded = ConvertAll(options, options.jointsPath ? &jointDescs : nullptr, output);
  if (output.failed()) {
    std::fputs("brix-convert: the log could not be written in full\n", stderr);
    return kExitFailed;
  }
  return succeeded ? kExitSuccess : kExitFailed;
}
