// The glTF extensions Brix reads: a file that lists any other in
// "extensionsRequired" cannot be read, since without the extension its
// meshes or materials would come out wrong. Extensions that are only used
// (not required) never stop a scene.
#pragma once

#include <string_view>

namespace brix {

// True for an extension that Brix reads, or whose content changes nothing
// that Brix takes from a scene (geometry, hierarchy, base colour and the
// base colour texture's file name).
bool IsReadGltfExtension(std::string_view name);

// Whether this build decodes compressed glTF (Draco and meshoptimizer):
// gltf_compressed.cpp says yes, gltf_uncompressed.cpp no.
bool ReadsCompressedGltf();

}  // namespace brix
