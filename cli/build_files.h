// What brix-convert tells a build system after its runs: the --list-outputs
// list, the --depfile and the --report.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/convert_options.h"
#include "cli/input_run.h"

namespace brix::cli {

// Every file the runs wrote (or, dry, would write), each once, in the order
// first written.
std::vector<std::string> AllWritten(const std::vector<InputRun>& runs);

// Every file and directory the runs read, the --joints file among them, each
// once.
std::vector<std::string> AllRead(const ConvertOptions& options, const std::vector<InputRun>& runs);

// True when every INPUT scene was opened and read: the runs know their
// outputs.
bool EveryInputRead(const std::vector<InputRun>& runs);

// Why the --depfile or --report path cannot be used, or none: it names an
// INPUT, the --joints file, or a file the runs would read or write (links
// followed, files compared by what they are). Found before anything is
// written: when the path could be one of the runs' files (it exists, or it
// lies in the output directory), a dry run of them tells what they read and
// write, as for --list-outputs.
std::optional<std::string> BuildFileClash(const ConvertOptions& options, const JointDescList* jointDescs);

// Write the --depfile (its targets the --depfile-target names, else the
// files written) and the --report, each atomically, as every output; a
// failure is told on err as "brix-convert: ..." and gives false.
bool WriteDepfile(const ConvertOptions& options, const std::vector<InputRun>& runs, std::FILE* err);
bool WriteReport(const ConvertOptions& options, const std::vector<InputRun>& runs, std::FILE* err);

}  // namespace brix::cli
