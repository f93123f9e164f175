// Fuzzes Muscle Mode end to end. The input is the base scene; a copy of it
// beside the base is a variant that always matches, and the part after a
// "BRIXVARIANT" marker, when the input holds one, is a second variant in a
// subfolder (the base is then the part before it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/run_harness.h"
#include "muscle/muscle_run.h"

namespace brix::fuzz {
namespace {

constexpr std::string_view kMarker = "BRIXVARIANT";

Status Run(const RunContext& run, const std::string& basePath, const std::string& outputDir) {
  return RunMuscleMode(run, basePath, outputDir + "muscle.SRF");
}

std::string Prepare(Sandbox& sandbox, std::string_view bytes) {
  std::string_view base = bytes;
  if (std::size_t at = bytes.find(kMarker); at != std::string_view::npos) {
    base = bytes.substr(0, at);
    sandbox.WriteInput("sub/pose.3DS", bytes.substr(at + kMarker.size()));
  }
  sandbox.WriteInput("copy.3ds", base);
  return sandbox.WriteInput("base.3ds", base);
}

}  // namespace
}  // namespace brix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzRunTarget(data, size, brix::fuzz::Run, brix::fuzz::Prepare);
}
