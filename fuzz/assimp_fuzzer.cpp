// Fuzzes the FBX and Collada reader (assimp) through the scene operations.
// The input is the scene file, named by what its content looks like, so
// that content detection picks the reader; the format's own parser is
// assimp's, so inputs are capped (smoke.sh -max_len) to keep its slow
// paths within libFuzzer's time limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scene_exercise.h"

namespace {

std::string Prepare(brix::fuzz::Sandbox& sandbox, std::string_view bytes) {
  const bool collada = bytes.find("<COLLADA") != std::string_view::npos;
  return sandbox.WriteInput(collada ? "scene.dae" : "scene.fbx", bytes);
}

}  // namespace

// assimp 5.2's FBX parser leaks the elements of a scope it abandons on a
// malformed file: its own allocations, made and lost inside libassimp, are
// not reported, so that the target still finds every leak of Brix's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzSceneTarget(data, size, Prepare, 64);
}
