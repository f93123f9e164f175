// Fuzzes the .Furn reader with the input as a .Furn file, then the summary
// and every output form of brix-inspect over what it read.
#include "export/furn_scene.h"
#include "fuzz/reader_harness.h"
#include "readers/furn_reader.h"
#include "tests/readers/encode_records.h"

namespace {

void CheckFurn(const brix::FurnFile& furn, std::string_view) {
  using brix::fuzz::Expect;
  for (const brix::FurnPart& part : furn.parts) {
    Expect(!part.srfName.empty(), "a part read without its surface");
    if (part.paint && part.paint->rgb)
      for (int c : *part.paint->rgb) Expect(c >= 0 && c <= 255, "a paint colour read outside 0 to 255");
  }
  // The piece its parts assemble to: the box, the seat, every part.
  const brix::GltfAsset asset = brix::FurnScene(furn, std::vector<brix::AssetMesh>(furn.parts.size()));
  Expect(asset.nodes.size() == 1 + (furn.seat ? 1 : 0) + furn.parts.size(), "a piece of furniture lost a mesh");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzReader<brix::FurnFile>(data, size, "input.Furn", brix::EngineFileKind::Furn, brix::ParseFurn,
                                                CheckFurn, brix::test::EncodeFurn);
}
