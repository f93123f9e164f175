// Fuzzes the SRF reader with the input as an SRF file, then the summary and
// every output form of brix-inspect over what it read.
#include "export/srf_mesh.h"
#include "fuzz/reader_harness.h"
#include "readers/srf_reader.h"
#include "tests/readers/encode_records.h"

namespace {

void CheckSrf(const brix::SrfFile& srf, std::string_view bytes) {
  using brix::fuzz::Expect;
  const std::size_t V = srf.positions.size(), P = srf.polygons.size();
  Expect(srf.normals.size() == V, "an SRF file read with a normal count other than its vertex count");
  for (const auto& corner : srf.cornerUVs) Expect(corner.size() == P, "a corner texture array of the wrong length");
  for (const auto& polygon : srf.polygons)
    for (std::uint32_t index : polygon) Expect(index < V, "an SRF polygon read with an index past the vertex count");
  for (const brix::SrfVariant& variant : srf.variants)
    Expect(variant.positions.size() == V, "a variant read with a vertex count other than the base's");
  // Every byte is a value of the records: they give the file back.
  Expect(brix::test::EncodeSrf(srf) == bytes, "an accepted SRF file does not encode to its own bytes");
  // Its glTF mesh: every corner of every triangle, each index a vertex,
  // copies only where corners disagree.
  const brix::AssetMesh mesh = brix::SrfMesh(srf, "input");
  Expect(mesh.indices.size() == 3 * P, "the glTF mesh of an SRF file lacks corners");
  Expect(mesh.positions.size() >= V && mesh.positions.size() <= V + 3 * P, "the glTF mesh of an SRF file grew");
  for (std::uint32_t index : mesh.indices) Expect(index < mesh.positions.size(), "a glTF index past the vertices");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzReader<brix::SrfFile>(data, size, "input.SRF", brix::EngineFileKind::Srf, brix::ParseSrf,
                                               CheckSrf, brix::test::EncodeSrf);
}
