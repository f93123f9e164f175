// Fuzzes the FBX and Collada reader's side (brix-assimp-reader) in
// process: the checks Brix makes before it runs the reader, then assimp and
// the decoding of its scene, and the answer written and read back as Brix
// reads it. The input is the scene file (Collada when it holds "<COLLADA",
// else FBX); assimp's parsers are slow on some long inputs, so inputs are
// capped (smoke.sh -max_len). Debian's assimp crashes on small files: this
// target runs in libFuzzer's fork mode, where Brix runs the reader apart.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/heap_peak.h"
#include "scene/assimp/assimp_decode.h"
#include "scene/assimp/collada_checks.h"
#include "scene/assimp/fbx_counts.h"
#include "scene/assimp/scene_reply.h"
#include "scene/count_budget.h"

// assimp 5.2's FBX parser leaks the elements of a scope it abandons on a
// malformed file: its own allocations, made and lost inside libassimp, are
// not reported, so that the target still finds every leak of Brix's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool collada = bytes.find("<COLLADA") != std::string_view::npos;
  const SceneFormat format = collada ? SceneFormat::Collada : SceneFormat::Fbx;
  if (bytes.empty() || !(collada ? CheckColladaText(bytes) : CheckFbxCounts(bytes))) return 0;
  fuzz::HeapPeak peak;
  {
    const SceneReply reply = DecodeAssimpScene(bytes, format);
    const std::string answer = WriteSceneReply(reply);
    SceneReply read;
    fuzz::Expect(bool(ReadSceneReply(answer, std::size_t(ReadingBudget(size)), read)),
                 "the reader's answer does not read");
    fuzz::Expect(WriteSceneReply(read) == answer, "the reader's answer reads as another");
    for (const ReplyShape& shape : read.shapes)
      fuzz::Expect(shape.usable || shape.points.empty(), "a shape that cannot be used kept its points");
  }
  // What Brix's checks keep assimp within, as they keep a whole run: 16
  // times the input and 64 MB (the reader's own address-space limit, far
  // above, ends it in any case).
  fuzz::CheckHeapBound(peak, size, 16, std::size_t(64) << 20);
  return 0;
}
