// Converting the inputs of one command line, up to --jobs of them at once.
#pragma once

#include <vector>

#include "cli/convert_options.h"
#include "cli/input_run.h"
#include "cli/ordered_output.h"
#include "writers/joint_descs.h"

namespace brix::cli {

// Runs the dispatch for every input, each on a thread of its own with its
// own console host, file placer and run recorder (a dry run with
// --list-outputs, whose log then goes to stderr). jointDescs: the
// --joints list, or nullptr. runs gets one InputRun per input, in input
// order. True when no run's status was negative.
// With several inputs, a failed run that read its scene is told on stderr
// in one line naming its input and why ("brix-convert: 'PATH': the run
// failed: REASON"); verbose or watching, each run's time follows its log. With
// progress, a status line of how many inputs are done is kept at the foot
// of stderr (a terminal's) and taken away at the end.
struct Progress {
  bool shown = false;
  bool outIsTerminal = false;  // stdout reaches the same screen
};
bool ConvertAll(const ConvertOptions& options, const JointDescList* jointDescs, OrderedOutput& output,
                std::vector<InputRun>& runs, Progress progress = {});

}  // namespace brix::cli
