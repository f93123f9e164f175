// Fuzzes the UNI reader with the input as a template UNI file, then the
// summary and every output form of brix-inspect over what it read.
#include <set>

#include "export/uni_scene.h"
#include "fuzz/reader_harness.h"
#include "readers/uni_reader.h"
#include "tests/readers/encode_records.h"

namespace {

void CheckUni(const brix::UniFile& uni, std::string_view) {
  using brix::fuzz::Expect;
  std::set<std::string> parts;
  for (const brix::UniPart& part : uni.parts) parts.insert(part.name);
  for (const brix::UniJoint& joint : uni.joints)
    Expect(parts.count(joint.from) && parts.count(joint.to), "a joint read that names no part");
  // The figure its parts assemble to: every part a node of the tree.
  const brix::GltfAsset asset = brix::UniScene(uni, std::vector<brix::AssetMesh>(uni.parts.size()));
  Expect(asset.nodes.size() >= uni.parts.size() && asset.nodes.size() <= 2 * uni.parts.size(),
         "the figure of a UNI file has a node count other than its parts' and markers'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzReader<brix::UniFile>(data, size, "input.UNI", brix::EngineFileKind::Uni, brix::ParseUni,
                                               CheckUni, brix::test::EncodeUni);
}
