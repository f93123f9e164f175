// Fuzzes the OBJ reader through the scene operations. The input is an
// .obj; the part after a "BRIXMTL" marker, when the input holds one, is
// the material library scene.mtl beside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scene_exercise.h"

namespace {

std::string Prepare(brix::fuzz::Sandbox& sandbox, std::string_view bytes) {
  return sandbox.WriteInput("scene.obj", brix::fuzz::WithCompanion(sandbox, bytes, "BRIXMTL", "scene.mtl"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzSceneTarget(data, size, Prepare, 64);
}
