// Fuzzes the OBJ reader through the scene operations. The input is an
// .obj; the part after a "BRIXMTL" marker, when the input holds one, is
// the material library scene.mtl beside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scene_exercise.h"

namespace {

constexpr std::string_view kMarker = "BRIXMTL";

std::string Prepare(brix::fuzz::Sandbox& sandbox, std::string_view bytes) {
  std::string_view scene = bytes;
  if (std::size_t at = bytes.find(kMarker); at != std::string_view::npos) {
    scene = bytes.substr(0, at);
    sandbox.WriteInput("scene.mtl", bytes.substr(at + kMarker.size()));
  }
  return sandbox.WriteInput("scene.obj", scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzSceneTarget(data, size, Prepare, 64);
}
