// The cost of running a program confined: one RunConfinedChild of a child
// that echoes 1 KB (fork, exec, the child's own start, the streams, the
// wait), without limits, under every limit, with the child forbidding its
// own file access too, and from a caller holding much memory; beside it
// the child's own start, spawned and waited for without streams.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/child_process.h"

extern char** environ;

namespace brix::platform {
namespace {

void RunEcho(benchmark::State& state, const char* what, const ChildLimits& limits) {
  const std::string input(1024, 'a');
  for (auto _ : state) {
    const ChildRun run = RunConfinedChild(BRIX_CONFINED_CHILD, {what}, input, limits);
    if (run.end != ChildEnd::Exited || run.output != input) {
      state.SkipWithError("the child did not answer");
      break;
    }
  }
}

ChildLimits AllLimits() {
  ChildLimits limits;
  limits.addressSpaceBytes = 1u << 30;
  limits.cpuSeconds = 10;
  limits.wallMilliseconds = 10000;
  limits.outputBytes = 1 << 20;
  return limits;
}

void BM_Echo(benchmark::State& state) { RunEcho(state, "echo", {}); }
BENCHMARK(BM_Echo)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EchoUnderLimits(benchmark::State& state) { RunEcho(state, "echo", AllLimits()); }
BENCHMARK(BM_EchoUnderLimits)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EchoUnderLimitsWithoutFileAccess(benchmark::State& state) { RunEcho(state, "forbid-echo", AllLimits()); }
BENCHMARK(BM_EchoUnderLimitsWithoutFileAccess)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The caller's own size: fork copies its page tables. Range(0) is the MB
// the caller holds, written to.
void BM_EchoFromALargeCaller(benchmark::State& state) {
  const std::size_t bytes = std::size_t(state.range(0)) << 20;
  const std::unique_ptr<char[]> held(new char[bytes + 1]);
  std::memset(held.get(), 1, bytes + 1);
  RunEcho(state, "echo", AllLimits());
  benchmark::DoNotOptimize(held.get());
}
BENCHMARK(BM_EchoFromALargeCaller)->Arg(0)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison: the same child started by posix_spawn and waited for,
// with no stream and no limit (what the child's own start costs).
void BM_SpawnAndWaitOnly(benchmark::State& state) {
  char program[] = BRIX_CONFINED_CHILD;
  char command[] = "exit";
  char code[] = "0";
  char* argv[] = {program, command, code, nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid) {
      state.SkipWithError("the child did not start");
      break;
    }
  }
}
BENCHMARK(BM_SpawnAndWaitOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace brix::platform

BENCHMARK_MAIN();
