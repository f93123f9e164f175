// The checks of a glTF document's JSON made before tinygltf reads it:
// tinygltf skips a member of the wrong kind and keeps an index that points
// nowhere, which would give a scene with parts silently missing. Checked
// here: the glTF version, the required extensions, every array and object
// the reader walks, and every index it follows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brix {

// What the reader needs of the document when tinygltf fails on it.
struct GltfOutline {
  std::vector<std::string> bufferUris;  // by buffer; empty for none
};

// Empty when the document is sound as far as the reader relies on it, else
// the reason it cannot be read. json is the .gltf file or the JSON chunk of
// a .glb.
std::string CheckGltfDocument(std::string_view json, GltfOutline& outline);

}  // namespace brix
