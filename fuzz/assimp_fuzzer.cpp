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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzSceneTarget(data, size, Prepare, 64);
}
