#include "scene/assimp/assimp_limits.h"

#include <cstdint>

#include "scene/count_budget.h"

namespace brix {
namespace {

// The address space of the reader: a small scene needs less than 40 MB;
// assimp takes up to about 24 times an ASCII FBX file (its tokens and the
// whole document: the benchmark figure, 213 MB, peaks at 5.1 GB and reads
// within 26 times its size), and a binary FBX's arrays inflate to the
// reading budget at most.
constexpr std::uint64_t kBaseAddressSpace = std::uint64_t(512) << 20;
constexpr std::uint64_t kAddressSpacePerByte = 48;
// Processor time: a base for the program's start and small files, and a
// second per 4 MB, far more than assimp spends on ordinary files (the
// figure takes 6 s of user and system time, the limit is 54 s).
constexpr std::uint64_t kBaseCpuSeconds = 4;
constexpr std::uint64_t kBytesPerCpuSecond = std::uint64_t(4) << 20;
// The time waited: a few times the processor time, for a loaded machine.
constexpr std::uint64_t kWallPerCpu = 3;

}  // namespace

platform::ChildLimits AssimpReaderLimits(std::size_t fileBytes) {
  platform::ChildLimits limits;
  if (platform::ChildAddressSpaceLimitApplies())
    limits.addressSpaceBytes = kBaseAddressSpace + kAddressSpacePerByte * fileBytes;
  limits.cpuSeconds = kBaseCpuSeconds + fileBytes / kBytesPerCpuSecond;
  limits.wallMilliseconds = kWallPerCpu * 1000 * limits.cpuSeconds;
  limits.outputBytes = std::uint64_t(ReadingBudget(fileBytes));
  return limits;
}

}  // namespace brix
