// brix-convert --watch: converts, then waits and converts again whenever
// anything the runs read changes (the scenes, a glTF scene's buffers, an
// OBJ scene's material libraries, Muscle Mode's poses and their folders,
// the --joints file), once each save has settled.
#pragma once

#include "cli/convert_options.h"
#include "writers/joint_descs.h"

namespace brix::cli {

// Rounds of ConvertOnce until an interrupt or termination, which ends the
// watch between two rounds (a run under way is finished). A --joints file
// that cannot be read after a change is told on stderr and waits for the
// next. The exit status of the last round.
int WatchAndConvert(const ConvertOptions& options, JointDescList jointDescs);

}  // namespace brix::cli
