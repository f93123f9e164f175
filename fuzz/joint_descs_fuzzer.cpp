// Fuzzes LoadJointDescs with the input as JointInfo.txt, and FindJointDesc
// on what it loaded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ascii.h"
#include "common/recording_host.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_peak.h"
#include "fuzz/sandbox.h"
#include "writers/joint_descs.h"

namespace brix::fuzz {
namespace {

// The ranges are compared as bytes, so both loads must give the same bit patterns and not just
// equal numbers.
bool SameDesc(const JointDesc& a, const JointDesc& b) {
  return a.parentName == b.parentName && a.childName == b.childName && a.jointName == b.jointName &&
         a.negateX == b.negateX && a.negateY == b.negateY && a.negateZ == b.negateZ &&
         std::memcmp(a.ranges, b.ranges, sizeof a.ranges) == 0;
}

// A tab is not in the set, so a name that holds one passes.
bool HoldsSeparator(const std::string& field) {
  return field.find_first_of(std::string_view(" ,;\r\n", 5)) != std::string::npos;
}

void CheckList(const JointDescList& list) {
  for (const JointDesc& desc : list) {
    Expect(!desc.parentName.empty() && !desc.childName.empty() && !desc.jointName.empty(),
           "a joint description with an empty name");
    Expect(desc.parentName.size() <= 64 && desc.childName.size() <= 64 && desc.jointName.size() <= 256,
           "a joint description name is longer than its limit");
    Expect(!HoldsSeparator(desc.parentName) && !HoldsSeparator(desc.childName) && !HoldsSeparator(desc.jointName),
           "a joint description name holds a field separator");
    // A pair may be in the list twice, so the names found are compared without case instead of
    // expecting this very entry.
    const JointDesc* found = FindJointDesc(list, desc.parentName, desc.childName);
    Expect(found && EqualsNoCase(found->parentName, desc.parentName) && EqualsNoCase(found->childName, desc.childName),
           "FindJointDesc misses a loaded description");
    // For the first entry of a pair this leaves only the entry itself, so the first of several
    // duplicates has to win.
    Expect(found <= &desc, "FindJointDesc finds a later description first");
  }
}

}  // namespace
}  // namespace brix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brix;
  using namespace brix::fuzz;
  static Sandbox sandbox;
  RecordingHost host;
  {
    std::string path = sandbox.WriteInput("JointInfo.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    // Measuring starts after the input file is written, so that only loading and the checks count.
    HeapPeak peak;
    JointDescList list(3);  // loading must replace what was there
    (void)LoadJointDescs(list, path);
    CheckList(list);
    // This list starts empty while the first started with three entries, so equal lengths also
    // show that no old entry survived.
    JointDescList again;
    (void)LoadJointDescs(again, path);
    Expect(again.size() == list.size(), "loading the same file twice gives lists of two lengths");
    for (std::size_t i = 0; i < list.size(); ++i) Expect(SameDesc(list[i], again[i]), "loading is not repeatable");
    Expect(FindJointDesc(list, "", "") == nullptr, "FindJointDesc finds a description of no parts");
    // Both lists are still alive here, so the bound covers the two together: an input of 1000
    // bytes may use 32000 + 1048576 = 1080576 bytes.
    CheckHeapBound(peak, size, 32, std::size_t(1) << 20);
  }
  Expect(host.messages.empty(), "loading joint descriptions showed a message");
  sandbox.CheckAndReset();
  return 0;
}
