// The backends of the readers that decode into a DecodedScene (glTF, OBJ,
// FBX and Collada): the scene they give, whatever its format.
#pragma once

#include <string>
#include <utility>

#include "common/read_file.h"
#include "common/result.h"
#include "common/run_context.h"
#include "scene/decoded_scene.h"
#include "scene/scene_backend.h"
#include "scene/scene_format.h"

namespace brix {

// The entry of such a reader: decodes the file read as path, in the form
// detection chose, into scene.
using DecodeScene = Outcome (*)(const RunContext& run, const std::string& path, FileBytes file, SceneFormat form,
                                DecodedScene& scene);

// The scene of what a reader decoded. Its meshes are copies of the decoded
// ones (filled by DecodedScene::decodeMesh where the reader set it); a mesh
// the reader found malformed gives its reason; a material whose name or
// texture map is longer than a 3DS scene holds cannot be read.
ScenePtr SceneOfDecoded(const std::string& path, DecodedScene decoded);

// The backend (SceneBackend) of the reader decode.
template <DecodeScene decode>
Result<ScenePtr> ReadDecodedScene(const RunContext& run, const std::string& path, FileBytes file, SceneFormat form) {
  DecodedScene decoded;
  if (Outcome read = decode(run, path, std::move(file), form, decoded); !read) return read.error();
  return SceneOfDecoded(path, std::move(decoded));
}

}  // namespace brix
