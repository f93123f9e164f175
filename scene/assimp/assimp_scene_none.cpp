// FBX and Collada in a build without assimp (BRIX_ASSIMP=OFF): such files
// are known by their content and refused with a reason that says so.
#include "scene/assimp/assimp_scene.h"

#include <utility>

namespace brix {

bool AssimpScenesRead() { return false; }

Outcome ReadAssimpScene(const RunContext&, const std::string& path, FileBytes, SceneFormat format,
                        DecodedScene& scene) {
  scene = DecodedScene{};
  const char* name = format == SceneFormat::Collada ? "a Collada scene" : "an FBX scene";
  return Error::At(ErrorKind::Malformed, path,
                   std::string("it is ") + name + ", which this build of Brix does not read (built without assimp)");
}

Outcome ReadAssimpSceneApart(const RunContext& run, const std::string& path, FileBytes file, SceneFormat format,
                             DecodedScene& scene) {
  return ReadAssimpScene(run, path, std::move(file), format, scene);
}

}  // namespace brix
