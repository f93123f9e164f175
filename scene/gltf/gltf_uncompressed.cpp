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

Outcome DecodeDracoPrimitive(const tinygltf::Model&, const GltfBufferBytes&, const tinygltf::Primitive&,
                             const std::string&, DecodeAllowance&, DracoPrimitive&) {
  return Error::Malformed("Draco compression is not read by this build");
}

bool IsMeshoptView(const tinygltf::BufferView&) { return false; }

Outcome DecodeMeshoptView(const tinygltf::Model&, const GltfBufferBytes&, int, DecodeAllowance&,
                          std::vector<unsigned char>&) {
  return Error::Malformed("meshopt compression is not read by this build");
}

}  // namespace brix
