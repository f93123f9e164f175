// The 3DS backend: 3D Studio scenes, read with Brix's own checked chunk
// reader.
#pragma once

#include <string>

#include "common/read_file.h"
#include "common/result.h"
#include "common/run_context.h"
#include "scene/scene.h"
#include "scene/scene_format.h"

namespace brix {

// Opens the 3DS scene whose file bytes are given: its meshes and materials
// are found at once and decoded when fetched, each mesh's positions times
// the run's unit scale. A file whose first chunk is no 3DS scene, project
// or material library gives an empty scene. A chunk tree that cannot be
// read is a Malformed error without a reason: its structure is all there is
// to say.
Result<ScenePtr> ReadThreeDsScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat form);

}  // namespace brix
