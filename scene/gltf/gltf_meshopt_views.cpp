#include "scene/gltf/gltf_meshopt_views.h"

#include "scene/count_budget.h"
#include "scene/gltf/gltf_meshopt.h"

namespace brix {

long double MeshoptViewBytes(const tinygltf::Model& model) {
  long double bytes = 0;
  for (const tinygltf::BufferView& view : model.bufferViews)
    if (IsMeshoptView(view)) bytes += view.byteLength;
  return bytes;
}

MeshoptViews::MeshoptViews(std::size_t viewCount) : views_(new View[viewCount]) {}

const unsigned char* MeshoptViews::Bytes(const tinygltf::Model& model, const GltfBufferBytes& buffers, int index,
                                         Outcome& why) {
  View& view = views_[std::size_t(index)];
  // Should the decoding throw (out of memory), the next call decodes again.
  std::call_once(view.once, [&] {
    DecodeAllowance allowance(model.bufferViews[std::size_t(index)].byteLength);
    view.decoded = DecodeMeshoptView(model, buffers, index, allowance, view.bytes);
  });
  if (!view.decoded) {
    why = view.decoded;
    return nullptr;
  }
  return view.bytes.data();
}

}  // namespace brix
