// brix-convert: the four conversions of the dialog from the command line.
#include <cstdio>
#include <iostream>

#include "cli/build_files.h"
#include "cli/convert_round.h"
#include "cli/convert_options.h"
#include "cli/joints_file.h"
#include "cli/output_directory.h"
#include "cli/watch_loop.h"
#include "cli/help_layout.h"
#include "common/error_text.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  using namespace brix;
  using namespace brix::cli;

  // A file that grows past the process's size limit is a write error of
  // its run, reported as such.
  platform::IgnoreFileSizeSignal();
  platform::UseBinaryStandardStreams();
  platform::UseUtf8Console();
  const std::vector<std::string> arguments = cli::WithHelpAsOnTheSystem(platform::ProgramArguments(argc, argv));
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const ConvertOptions& options = parsed.options;

  // A listing writes nothing: its output directory may be made later (by a
  // build system at build time).
  if (!options.listOutputs) {
    if (const Outcome checked = CheckOutputDirectory(options.request.outputDir); !checked) {
      std::cerr << "brix-convert: " << ErrorText(checked.error()) << "\n";
      return kExitUsage;
    }
  }

  JointDescList jointDescs;
  if (options.jointsPath) {
    Result<JointDescList> loaded = LoadJointsFile(*options.jointsPath);
    if (!loaded) {
      std::cerr << "brix-convert: " << JointsFileFailureText(loaded.error()) << "\n";
      return kExitUsage;
    }
    jointDescs = std::move(loaded).value();
  }

  if (AsksForNothing(options.request)) {
    std::cerr << "brix-convert: nothing to make: the general import needs --srf, --uni or both (see brix-convert "
                 "--help)\n";
    return kExitUsage;
  }

  if (std::optional<std::string> clash = BuildFileClash(options, options.jointsPath ? &jointDescs : nullptr)) {
    std::cerr << "brix-convert: " << *clash << "\n";
    return kExitUsage;
  }

  if (options.watch) return WatchAndConvert(options, jointDescs);
  return ConvertOnce(options, options.jointsPath ? &jointDescs : nullptr).exitStatus;
}
