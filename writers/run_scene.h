// The opening steps that the general, furniture and building runs share.
#pragma once

#include <string>

#include "common/status.h"
#include "scene/scene.h"

namespace brix {

// Logs "Reading %s\r\n", opens the scene and logs "Contains %d meshes\r\n".
// S_OK with the scene and its mesh count; E_ACCESSDENIED when the file
// cannot be opened; E_FAIL when it cannot be read.
Status OpenRunScene(const RunContext& run, const std::string& inputPath, ScenePtr& scene, int& meshCount);

}  // namespace brix
