// brix-convert: the four conversions of the dialog from the command line.
#include <cstdio>
#include <iostream>

#include "cli/build_files.h"
#include "cli/convert_all.h"
#include "cli/convert_options.h"
#include "cli/joints_file.h"
#include "cli/ordered_output.h"
#include "cli/output_directory.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  using namespace brix;
  using namespace brix::cli;

  // A file that grows past the process's size limit is a write error of
  // its run, reported as such.
  platform::IgnoreFileSizeSignal();
  platform::UseBinaryStandardStreams();
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const ConvertOptions& options = parsed.options;

  // A listing writes nothing: its output directory may be made later (by a
  // build system at build time).
  if (!options.listOutputs) {
    if (const Outcome checked = CheckOutputDirectory(options.request.outputDir); !checked) {
      std::cerr << "brix-convert: " << checked.error().reason << "\n";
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

  if (std::optional<std::string> clash = BuildFileClash(options, options.jointsPath ? &jointDescs : nullptr)) {
    std::cerr << "brix-convert: " << *clash << "\n";
    return kExitUsage;
  }

  OrderedOutput output(options.inputs.size(), stdout, stderr);
  std::vector<InputRun> runs;
  // A batch shows how far it has come where a person watches stderr.
  Progress progress;
  progress.shown = options.inputs.size() > 1 && options.detail != LogDetail::Quiet && !options.listOutputs &&
                   platform::IsTerminal(stderr);
  progress.outIsTerminal = platform::IsTerminal(stdout);
  bool succeeded = ConvertAll(options, options.jointsPath ? &jointDescs : nullptr, output, runs, progress);

  if (options.listOutputs) {
    // Every run wrote nothing; what it would have written is the list.
    for (const std::string& path : AllWritten(runs)) std::printf("%s\n", path.c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fputs("brix-convert: the list could not be written in full\n", stderr);
      return kExitFailed;
    }
    return EveryInputRead(runs) ? kExitSuccess : kExitFailed;
  }

  // A run that could not read its scene does not know its outputs: no
  // depfile then (an earlier one stays as it was).
  if (options.depfilePath && EveryInputRead(runs) && !WriteDepfile(options, runs, stderr)) succeeded = false;
  if (options.reportPath && !WriteReport(options, runs, stderr)) succeeded = false;
  if (output.failed()) {
    std::fputs("brix-convert: the log could not be written in full\n", stderr);
    return kExitFailed;
  }
  return succeeded ? kExitSuccess : kExitFailed;
}
