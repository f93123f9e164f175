// Fuzzes the scene reader: OpenScene on the input, then every scene
// operation on what it opened, as the runs use them, and the mesh steps on
// every mesh it gives. After each input a sound scene must still read as
// it did before the first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scene_exercise.h"

namespace {

std::string Prepare(brix::fuzz::Sandbox& sandbox, std::string_view bytes) {
  return sandbox.WriteInput("scene.3ds", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzSceneTarget(data, size, Prepare, 32);
}
