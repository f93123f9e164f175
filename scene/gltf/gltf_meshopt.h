// glTF buffer views compressed by meshoptimizer (EXT_meshopt_compression and
// KHR_meshopt_compression): their streams decoded into the bytes the view
// would hold uncompressed, and the fallback buffers that hold nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/result.h"
#include "scene/count_budget.h"
#include "scene/gltf/gltf_buffers.h"
#include "scene/gltf/tinygltf.h"

namespace brix {

// Whether the view is compressed.
bool IsMeshoptView(const tinygltf::BufferView& view);

// Decodes the stream of buffer view index (read from buffers, the bytes of
// the model's buffers) into out (the view's byteLength
// bytes). Those bytes are taken from allowance before anything is
// allocated or decoded: a view that needs more than is left is refused.
// Fails saying why (Malformed, without a file).
Outcome DecodeMeshoptView(const tinygltf::Model& model, const GltfBufferBytes& buffers, int index,
                          DecodeAllowance& allowance, std::vector<unsigned char>& out);

}  // namespace brix
