// A build without the decoders of compressed glTF (no Draco, no
// meshoptimizer): a scene that requires them is refused by its
// extensionsRequired, and one that only uses them is read from its
// uncompressed data.
#include "scene/gltf/gltf_draco.h"
#include "scene/gltf/gltf_extensions.h"
#include "scene/gltf/gltf_meshopt.h"

namespace brix {

bool ReadsCompressedGltf() { return false; }

bool HasDraco(const tinygltf::Primitive&) { return false; }

bool DecodeDracoPrimitive(const tinygltf::Model&, const GltfBufferBytes&, const tinygltf::Primitive&,
                          const std::string&, std::size_t, DracoPrimitive&, std::string& why) {
  why = "Draco compression is not read by this build";
  return false;
}

bool IsMeshoptView(const tinygltf::BufferView&) { return false; }

bool DecodeMeshoptView(const tinygltf::Model&, const GltfBufferBytes&, int, std::size_t&, std::vector<unsigned char>&,
                       std::string& why) {
  why = "meshopt compression is not read by this build";
  return false;
}

}  // namespace brix
