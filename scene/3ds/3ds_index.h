// What opening a 3DS scene finds of it: where its meshes and materials lie,
// and its object hierarchy. Meshes and materials are decoded only when
// fetched (scene/3ds/3ds_decode.h), so that an open scene holds little
// more than its file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "scene/3ds/chunk_reader.h"
#include "scene/scene.h"

namespace brix {

// The names below point into the scene's bytes, which never change once read.
struct MeshEntry {
  std::string_view name;
  ChunkSpan triMesh;
};

struct MaterialEntry {
  std::string_view name;  // its first 0xA000
  ChunkSpan entry;        // the material entry 0xAFFF
};

struct ThreeDsIndex {
  std::vector<MeshEntry> meshes;
  // Sorted by name, file order kept among equal names, so that a lookup
  // finds the first entry of a name without a scan of every material.
  std::vector<MaterialEntry> materials;
  std::vector<ObjectNode> nodes;
};

// Walks the chunk tree of bytes into index. A first chunk that is no 3DS
// scene, project or material library gives an empty index. False when the
// tree is malformed where the walk reads it.
bool IndexThreeDs(std::string_view bytes, ThreeDsIndex& index);

}  // namespace brix
