/*
 * Supplies the empty note list a scene has by default and the errors backends report, with mesh
 * errors all built through AtMesh.
 */
#include "scene/scene_backend.h"

namespace brix {

const std::vector<SceneNote>& Scene::Notes() const {
  // Static because a reference is returned; scenes without notes share it.
  static const std::vector<SceneNote> none;
  return none;
}

Error AtMesh(Error error, const std::string& path, std::string_view name) {
  error.file = path;
  error.place = ErrorPlace::Mesh;
  error.name = std::string(name);
  return error;
}

Error MeshError(const std::string& path, std::string_view name, std::string why) {
  return AtMesh(Error::Malformed(std::move(why)), path, name);
}

Error MaterialError(const std::string& path) {
  return Error::At(ErrorKind::Malformed, path, "a material cannot be read");
}

}  // namespace brix
