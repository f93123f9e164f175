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
bool ConvertAll(const ConvertOptions& options, const JointDescList* jointDescs, OrderedOutput& output,
                std::vector<InputRun>& runs);

}  // namespace brix::cli
