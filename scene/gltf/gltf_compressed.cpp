// A build with the decoders of compressed glTF (gltf_draco.cpp and
// gltf_meshopt.cpp).
#include "scene/gltf/gltf_extensions.h"

namespace brix {

bool ReadsCompressedGltf() { return true; }

}  // namespace brix
