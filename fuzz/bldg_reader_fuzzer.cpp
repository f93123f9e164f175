// Fuzzes the .Bldg reader with the input as a .Bldg file, then the summary
// and every output form of brix-inspect over what it read.
#include <set>

#include "export/bldg_scene.h"
#include "fuzz/reader_harness.h"
#include "readers/bldg_reader.h"
#include "tests/readers/encode_records.h"

namespace {

void CheckBldg(const brix::BldgFile& bldg, std::string_view) {
  using brix::fuzz::Expect;
  std::set<std::int32_t> numbers;
  for (const brix::BldgRegion& region : bldg.regions) {
    Expect(region.number >= 0 && region.number <= 65535, "a region number outside 16 bits");
    Expect(numbers.insert(region.number).second, "a region read twice");
    for (const brix::BldgSide& side : region.sides) {
      for (std::int32_t corner : side.corners)
        Expect(corner >= 0 && std::size_t(corner) < bldg.vertices.size(),
               "a side read with a corner past the vertices");
      Expect(side.kind == brix::kBldgPortal || brix::BldgDirectionNumber(side.direction) != 0,
             "a side read with an unknown direction");
    }
  }
  // The building as a glTF scene: a quad per side and portal, a mesh per
  // object.
  std::size_t sides = 0, objects = bldg.objects.size();
  for (const brix::BldgRegion& region : bldg.regions) {
    sides += region.sides.size();
    objects += region.objects.size();
  }
  const brix::GltfAsset asset = brix::BldgScene(bldg, std::vector<brix::AssetMesh>(objects), std::nullopt);
  Expect(asset.nodes.size() == sides + objects, "a building's scene lost a side or an object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzReader<brix::BldgFile>(data, size, "input.Bldg", brix::EngineFileKind::Bldg, brix::ParseBldg,
                                                CheckBldg, brix::test::EncodeBldg);
}
