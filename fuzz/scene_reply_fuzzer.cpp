// Fuzzes the reader of the FBX and Collada reader's answer
// (scene/assimp/scene_reply.h), which Brix reads from a child process as
// untrusted input: any bytes read or are refused as a whole; what reads
// keeps the bounds of a decoded scene and writes bytes that read the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/heap_peak.h"
#include "scene/assimp/scene_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The memory an answer of this size may take as records, as Brix reads
  // one from a file's reader.
  const std::size_t budget = 16 * size + (std::size_t(1) << 20);
  fuzz::HeapPeak peak;
  {
    SceneReply reply;
    if (!ReadSceneReply(bytes, budget, reply)) {
      fuzz::Expect(reply.read && reply.scene.meshes.empty() && reply.scene.nodes.empty(),
                   "a refused answer left a scene");
      return 0;
    }
    const DecodedScene& scene = reply.scene;
    fuzz::Expect(reply.placements.size() == scene.meshes.size(), "a mesh without its placement");
    fuzz::Expect(scene.nodeLinks.empty() || scene.nodeLinks.size() == scene.nodes.size(), "links not one per node");
    for (const ReplyPlacement& placement : reply.placements)
      fuzz::Expect(placement.shape < reply.shapes.size(), "a mesh of a missing shape");
    for (const ReplyShape& shape : reply.shapes) {
      fuzz::Expect(shape.points.size() <= kMaxMeshVertices, "more points than a mesh holds");
      fuzz::Expect(shape.texCoords.empty() || shape.texCoords.size() == shape.points.size(),
                   "texture coordinates not one per point");
      fuzz::Expect(shape.corners.size() % 3 == 0, "corners not three to a triangle");
      for (std::uint16_t corner : shape.corners)
        fuzz::Expect(corner < shape.points.size(), "a corner names a missing point");
    }
    const std::string again = WriteSceneReply(reply);
    SceneReply second;
    fuzz::Expect(bool(ReadSceneReply(again, budget, second)), "a written answer does not read");
    fuzz::Expect(WriteSceneReply(second) == again, "a written answer reads as another");
  }
  fuzz::CheckHeapBound(peak, size, 48, std::size_t(4) << 20);
  return 0;
}
