// The cost of running a program confined: one RunConfinedChild of a child
// that echoes 1 KB (fork, exec, the child's own start, the streams, the
// wait), without limits, under every limit, and with the child forbidding
// its own file access too.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/child_process.h"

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

}  // namespace
}  // namespace brix::platform

BENCHMARK_MAIN();
