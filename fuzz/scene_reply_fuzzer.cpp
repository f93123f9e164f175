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
    fuzz::Expect(reply.failedBeforeNames.size() == scene.meshes.size(), "a mesh without its order of checks");
    fuzz::Expect(scene.nodeLinks.empty() || scene.nodeLinks.size() == scene.nodes.size(), "links not one per node");
    for (const DecodedMesh& decoded : scene.meshes) {
      const SourceMesh& mesh = decoded.mesh;
      fuzz::Expect(mesh.vertices.size() <= kMaxMeshVertices, "more vertices than a mesh holds");
      fuzz::Expect(mesh.texCoords.empty() || mesh.texCoords.size() == mesh.vertices.size(),
                   "texture coordinates not one per vertex");
      for (const SourceFace& face : mesh.faces)
        for (std::uint16_t i : face.indices) fuzz::Expect(i < mesh.vertices.size(), "a face names a missing vertex");
      if (decoded.usable) fuzz::Expect(bool(CheckFinitePoints(mesh)), "a usable mesh holds a point at infinity");
    }
    const std::string again = WriteSceneReply(reply);
    SceneReply second;
    fuzz::Expect(bool(ReadSceneReply(again, budget, second)), "a written answer does not read");
    fuzz::Expect(WriteSceneReply(second) == again, "a written answer reads as another");
  }
  fuzz::CheckHeapBound(peak, size, 48, std::size_t(4) << 20);
  return 0;
}
