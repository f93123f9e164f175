// Fuzzes the general import end to end: SRF files and the template, with
// joint descriptions that name the scene's meshes so that described joints
// are written too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "fuzz/run_harness.h"
#include "scene/scene.h"
#include "writers/general_import.h"

namespace brix::fuzz {
namespace {

// Descriptions for the joints between every pair of the first meshes, in
// both directions, with axes and ranges that vary from one to the next.
JointDescList DescsFor(const std::string& scenePath) {
  JointDescList list;
  std::vector<std::string> names;
  {
    RecordingHost quiet;
    RunContext run(quiet);
    if (Result<ScenePtr> opened = OpenScene(run, scenePath))
      for (int i = 0; i < CountMeshes(**opened) && names.size() < 6; ++i) {
        SourceMeshPtr mesh;
        if (!GetMesh(**opened, i, mesh) || !mesh) break;
        names.push_back(mesh->name);
      }
  }
  int n = 0;
  for (const std::string& parent : names)
    for (const std::string& child : names) {
      JointDesc desc{parent, child, "Joint" + std::to_string(n), (n & 1) != 0, (n & 2) != 0, (n & 4) != 0, {}};
      for (int k = 0; k < 6; ++k) desc.ranges[k] = 15.5 * (n + k) - 40;
      list.push_back(std::move(desc));
      ++n;
    }
  return list;
}

Status Run(const RunContext& run, const std::string& scenePath, const std::string& outputDir) {
  JointDescList descs = DescsFor(scenePath);
  std::optional<std::string> prefix;
  if (PickedBit(scenePath, 0)) prefix = "fz_";
  return RunGeneralImport(run, scenePath, prefix, outputDir, true, true, &descs);
}

}  // namespace
}  // namespace brix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzRunTarget(data, size, brix::fuzz::Run);
}
