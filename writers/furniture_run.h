// The furniture run: parts' SRF files and the .Furn file that assembles them.
#pragma once

#include <optional>
#include <string>

#include "common/run_context.h"
#include "common/status.h"

namespace brix {

Status RunFurniture(const RunContext& run, const std::string& inputPath, const std::optional<std::string>& namePrefix,
                    const std::string& outputDir, const std::string& soulClass);

}  // namespace brix
