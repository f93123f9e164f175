// The glTF extensions that Brix reads: a file that requires any other one
// cannot be converted as its author meant it.
#pragma once

#include <string_view>

namespace brix {

inline bool IsReadGltfExtension(std::string_view name) {
  return name == "KHR_draco_mesh_compression" || name == "EXT_meshopt_compression" ||
         name == "KHR_meshopt_compression" || name == "KHR_mesh_quantization" || name == "KHR_texture_transform";
}

}  // namespace brix
