// The four runs, each recording what it writes into a run recorder: the
// dialog's preview lists the output files of its last "Create!" (and
// nothing else written meanwhile, such as the settings).
#pragma once

#include "app/dispatch.h"
#include "common/run_record.h"

namespace brix {

// The runs of runs, each called with recorder installed for its thread.
ConversionRuns RecordedRuns(const ConversionRuns& runs, RunRecorder& recorder);

}  // namespace brix
