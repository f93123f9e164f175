#include "scene/gltf/gltf_extensions.h"

namespace brix {

bool IsReadGltfExtension(std::string_view name) {
  static constexpr std::string_view kCompressed[] = {
      "EXT_meshopt_compression",
      "KHR_draco_mesh_compression",
      "KHR_meshopt_compression",
  };
  for (std::string_view compressed : kCompressed)
    if (name == compressed) return ReadsCompressedGltf();
  static constexpr std::string_view kRead[] = {
      // Quantized geometry and the texture transform.
      "KHR_mesh_quantization",
      "KHR_texture_transform",
      // Lights are read as nodes that are no objects.
      "KHR_lights_punctual",
      // Lighting models beside the base colour, which they leave as it is.
      "KHR_materials_anisotropy",
      "KHR_materials_clearcoat",
      "KHR_materials_dispersion",
      "KHR_materials_emissive_strength",
      "KHR_materials_ior",
      "KHR_materials_iridescence",
      "KHR_materials_sheen",
      "KHR_materials_specular",
      "KHR_materials_transmission",
      "KHR_materials_unlit",
      "KHR_materials_volume",
  };
  for (std::string_view read : kRead)
    if (name == read) return true;
  return false;
}

}  // namespace brix
