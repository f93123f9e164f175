// Muscle Mode: a base mesh and every matching variant in its directory tree
// become one SRF file.
#pragma once

#include <string>

#include "common/run_context.h"
#include "common/status.h"

namespace brix {

Status RunMuscleMode(const RunContext& run, const std::string& basePath, const std::string& srfPath);

}  // namespace brix
