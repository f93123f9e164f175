// Fuzzes the building run end to end: objects' SRF files and the .Bldg file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/run_harness.h"
#include "writers/building_run.h"

namespace brix::fuzz {
namespace {

Status Run(const RunContext& run, const std::string& scenePath, const std::string& outputDir) {
  std::optional<std::string> prefix;
  if (PickedBit(scenePath, 0)) prefix = "fz_";
  return RunBuilding(run, scenePath, prefix, outputDir, PickedBit(scenePath, 1) ? "CFuzzHouse" : "");
}

}  // namespace
}  // namespace brix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzRunTarget(data, size, brix::fuzz::Run);
}
