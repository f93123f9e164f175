// The meshopt views of one open glTF scene, each decoded at most once and
// kept while the scene is open: a file may put the attributes of many
// meshes into a few shared views, which decoding them for every mesh
// fetched would decode again and again.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "common/result.h"
#include "scene/gltf/gltf_buffers.h"
#include "scene/gltf/tinygltf.h"

namespace brix {

// The bytes all meshopt views of model decode to together (each view's
// byteLength): what keeping them all decoded costs.
long double MeshoptViewBytes(const tinygltf::Model& model);

class MeshoptViews {
public:
  // For the views of a model with viewCount buffer views.
  explicit MeshoptViews(std::size_t viewCount);

  // The decoded bytes of meshopt view index, one of the model's views
  // (DecodeMeshoptView, allowed exactly its byteLength), decoded by the
  // first call; or null, with why it cannot be decoded in why (the same
  // reason on every call). Safe to call from several threads at once: a
  // call for a view being decoded waits for it. model and buffers are the
  // same on every call.
  const unsigned char* Bytes(const tinygltf::Model& model, const GltfBufferBytes& buffers, int index, Outcome& why);

private:
  struct View {
    std::once_flag once;
    std::vector<unsigned char> bytes;
    Outcome decoded;
  };
  std::unique_ptr<View[]> views_;
};

}  // namespace brix
