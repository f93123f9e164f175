// Runs work in a child process whose address space may grow by no more than
// a given number of bytes, to show that a reader's memory is bounded: a
// child that needs more fails its allocations or dies, and the work is not
// done. Under AddressSanitizer, whose shadow memory rules out such a limit,
// work runs in the test process itself, so that LeakSanitizer sees every
// failure path.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/support/sanitizers.h"

namespace brix::test {

// The bound every reader keeps: 16 times its input and 64 MB.
constexpr std::size_t kMemoryFactor = 16;
constexpr std::size_t kMemorySlack = std::size_t(64) << 20;

inline std::size_t MemoryBoundFor(std::size_t inputBytes) { return kMemoryFactor * inputBytes + kMemorySlack; }

// Runs work with the address space held to its size at the start plus
// limit; true when work returned true (false when it failed or the child
// ran out of memory and died).
inline bool WithinMemory(std::size_t limit, const std::function<bool()>& work) {
#ifdef BRIX_UNDER_ASAN
  (void)limit;
  return work();
#else
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + limit;
    rlimit bound{cap, cap};
    if (::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(2);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace brix::test
