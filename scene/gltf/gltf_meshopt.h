// glTF buffer views compressed by meshoptimizer (EXT_meshopt_compression and
// KHR_meshopt_compression): their streams decoded into the bytes the view
// would hold uncompressed, and the fallback buffers that hold nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scene/gltf/gltf_buffers.h"
#include "scene/gltf/tinygltf.h"

namespace brix {

// Whether the view is compressed.
bool IsMeshoptView(const tinygltf::BufferView& view);

// Decodes the stream of buffer view index (read from buffers, the bytes of
// the model's buffers) into out (the view's byteLength
// bytes). The decoded size (its count times its stride, as the extension
// declares them) is taken from budget before anything is decoded: a view
// that needs more than is left is refused. False with a reason.
bool DecodeMeshoptView(const tinygltf::Model& model, const GltfBufferBytes& buffers, int index, std::size_t& budget,
                       std::vector<unsigned char>& out, std::string& why);

}  // namespace brix
