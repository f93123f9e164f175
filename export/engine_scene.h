// An engine file and the SRF files it names, read and assembled into the
// scene the engine makes of them: the one entry to export/ for the front
// ends (brix-inspect --gltf, the previews).
#pragma once

#include <optional>
#include <string>

#include "export/gltf_asset.h"
#include "formats/engine_file_kinds.h"
#include "readers/read_problem.h"

namespace brix {

// Reads the file at path by its kind (EngineKindOfPath) and the SRF files
// it names, found beside it (a UNI's by its parts' names after prefix, a
// .Furn's and a .Bldg's by the SRF names they hold), and assembles its
// scene: SrfScene, UniScene, FurnScene or BldgScene. An SRF file's mesh is
// named by its base name without prefix. False with the problems of every
// file read that is missing or not well formed (a file of no known kind is
// one).
bool ReadEngineScene(const std::string& path, const std::optional<std::string>& prefix, ReadProblems& problems,
                     GltfAsset& asset);

}  // namespace brix
