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
#include <memory>
#include <new>
#include <string>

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

// Whether a limit of limit bytes binds here: in a process that other work
// used (a test program running many tests), allocations may be served
// from what that work left mapped, and a child can then allocate more.
inline bool MemoryLimitBinds(std::size_t limit) {
  return !WithinMemory(limit, [limit] {
    std::unique_ptr<char[]> blocks[3];
    for (auto& block : blocks) {
      block.reset(new (std::nothrow) char[limit / 2]);
      if (!block) return false;
    }
    return true;
  });
}

// An OBJ scene of `positions` positions (8 bytes of text each) and one
// triangle in a group `group`: its positions take 12 bytes each once read,
// so a limit of 9 bytes a position lets the file be read but not its
// positions be laid out, with room for what earlier work left free.
inline std::string ObjOfManyPositions(std::size_t positions, const std::string& group) {
  std::string text;
  text.reserve(8 * positions + 64);
  for (std::size_t i = 0; i < positions; ++i) text += "v 1 2 3\n";
  return text + "o " + group + "\nf 1 2 3\n";
}

}  // namespace brix::test
