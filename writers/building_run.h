// The building run: objects' SRF files and the .Bldg file with its corner
// points, regions, sides, portals and objects.
#pragma once

#include <optional>
#include <string>

#include "common/run_context.h"
#include "common/status.h"

namespace brix {

Status RunBuilding(const RunContext& run, const std::string& inputPath, const std::optional<std::string>& namePrefix,
                   const std::string& outputDir, const std::string& soulClass);

}  // namespace brix
