#include "scene/assimp/assimp_limits.h"

#include <cstdint>

#include "scene/count_budget.h"

namespace brix {
namespace {

// The address space of the reader: its program and libraries take about
// 60 MB mapped before it reads a byte; assimp then takes up to about 24
// times an ASCII FBX file (its tokens and the whole document).
constexpr std::uint64_t kBaseAddressSpace = std::uint64_t(512) << 20;
constexpr std::uint64_t kAddressSpacePerByte = 48;
// Processor time: a base for the program's start and small files, and a
// second per 4 MB, far more than assimp spends on ordinary files.
constexpr std::uint64_t kBaseCpuSeconds = 4;
constexpr std::uint64_t kBytesPerCpuSecond = std::uint64_t(4) << 20;
// The time waited: a few times the processor time, for a loaded machine.
constexpr std::uint64_t kWallPerCpu = 3;

// Sanitizer builds reserve terabytes of shadow memory: their reader runs
// without an address space limit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif
#else
constexpr bool kAddressSpaceLimited = true;
#endif

}  // namespace

platform::ChildLimits AssimpReaderLimits(std::size_t fileBytes) {
  platform::ChildLimits limits;
  if (kAddressSpaceLimited) limits.addressSpaceBytes = kBaseAddressSpace + kAddressSpacePerByte * fileBytes;
  limits.cpuSeconds = kBaseCpuSeconds + fileBytes / kBytesPerCpuSecond;
  limits.wallMilliseconds = kWallPerCpu * 1000 * limits.cpuSeconds;
  limits.outputBytes = std::uint64_t(ReadingBudget(fileBytes));
  return limits;
}

}  // namespace brix
