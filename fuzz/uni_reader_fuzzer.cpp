// Fuzzes the UNI reader with the input as a template UNI file, then the
// summary and every output form of brix-inspect over what it read.
#include <set>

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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brix::fuzz::FuzzReader<brix::UniFile>(data, size, "input.UNI", brix::inspect::FileKind::Uni, brix::ParseUni,
                                               CheckUni, brix::test::EncodeUni);
}
