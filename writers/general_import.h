// The general import: a figure's meshes become normalised SRF files and a
// template UNI file with its parts and joints.
#pragma once

#include <optional>
#include <string>

#include "common/run_context.h"
#include "common/status.h"
#include "writers/joint_descs.h"

namespace brix {

// namePrefix: std::nullopt for none. jointDescs: nullptr for none.
Status RunGeneralImport(const RunContext& run, const std::string& inputPath,
                        const std::optional<std::string>& namePrefix, const std::string& outputDir, bool genSrf,
                        bool genTemplate, const JointDescList* jointDescs);

}  // namespace brix
