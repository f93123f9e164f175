// glTF primitives compressed by Draco (KHR_draco_mesh_compression): the
// positions, one set of texture coordinates and the triangles decoded from
// the extension's buffer view, as the primitive's accessors would give them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "scene/count_budget.h"
#include "scene/gltf/gltf_buffers.h"
#include "scene/gltf/tinygltf.h"

namespace brix {

struct DracoPrimitive {
  std::vector<double> positions;       // 3 per vertex
  std::vector<double> texCoords;       // 2 per vertex, or none
  std::vector<std::uint32_t> indexes;  // 3 per triangle, each below the vertex count
};

bool HasDraco(const tinygltf::Primitive& primitive);

// Decodes the primitive's Draco stream (read from buffers, the bytes of the
// model's buffers), with texture coordinates from the
// attribute texCoordName when not empty. The counts the stream declares are
// read before it is decoded and must be those of the primitive's accessors;
// what Brix and Draco allocate for them (the attributes the stream
// declares, priced as their declarations are read) is taken from allowance
// before it is allocated. Fails saying why (Malformed, without a file).
Outcome DecodeDracoPrimitive(const tinygltf::Model& model, const GltfBufferBytes& buffers,
                             const tinygltf::Primitive& primitive, const std::string& texCoordName,
                             DecodeAllowance& allowance, DracoPrimitive& out);

}  // namespace brix
