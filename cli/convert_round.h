// One conversion of every INPUT of a command line, as brix-convert makes it
// once its options are checked: the runs, then the --list-outputs list, the
// --depfile and the --report.
#pragma once

#include <vector>

#include "cli/convert_all.h"
#include "cli/convert_options.h"
#include "cli/input_run.h"
#include "writers/joint_descs.h"

namespace brix::cli {

struct ConvertRound {
  std::vector<InputRun> runs;
  int exitStatus = kExitSuccess;
};

// jointDescs: the --joints list, or nullptr.
ConvertRound ConvertOnce(const ConvertOptions& options, const JointDescList* jointDescs);

}  // namespace brix::cli
