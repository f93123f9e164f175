#include "scene/scene_backend.h"

namespace brix {

Error MeshError(const std::string& path, std::string_view name, std::string why) {
  Error error = Error::At(ErrorKind::Malformed, path, std::move(why));
  error.place = ErrorPlace::Mesh;
  error.name = std::string(name);
  return error;
}

Error MaterialError(const std::string& path) {
  return Error::At(ErrorKind::Malformed, path, "a material cannot be read");
}

}  // namespace brix
