// Fuzzes the glTF reader through the scene operations. The input is a
// .gltf (or, starting with the GLB magic, a .glb); the part after a
// "BRIXBIN" marker, when the input holds one, is the file scene.bin beside
// it, which a buffer or an image may name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scene_exercise.h"

namespace {

std::string Prepare(brix::fuzz::Sandbox& sandbox, std::string_view bytes) {
  const std::string_view scene = brix::fuzz::WithCompanion(sandbox, bytes, "BRIXBIN", "scene.bin");
  return sandbox.WriteInput(scene.substr(0, 4) == "glTF" ? "scene.glb" : "scene.gltf", scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A mesh may decode to what the reading budget allows (scene/count_budget.h):
  // a compressed stream of a few kilobytes decodes to megabytes.
  return brix::fuzz::FuzzSceneTarget(data, size, Prepare, 64, std::size_t(64) << 20);
}
