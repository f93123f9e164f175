// Converting the inputs of one command line, up to --jobs of them at once.
#pragma once

#include "cli/convert_options.h"
#include "cli/ordered_output.h"
#include "writers/joint_descs.h"

namespace brix::cli {

// Runs the dispatch for every input, each on a thread of its own with its
// own console host and file placer. jointDescs: the --joints list, or
// nullptr. True when no run's status was negative.
bool ConvertAll(const ConvertOptions& options, const JointDescList* jointDescs, OrderedOutput& output);

}  // namespace brix::cli
