#include "cli/convert_all.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "app/dispatch.h"
#include "cli/console_host.h"
#include "cli/latest_input_wins.h"

namespace brix::cli {

bool ConvertAll(const ConvertOptions& options, const JointDescList* jointDescs, OrderedOutput& output) {
  const std::size_t count = options.inputs.size();
  LatestInputWins files;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> allSucceeded{true};

  // Inputs are taken in order, so the earliest unfinished one is always
  // being converted and its lines go out as they come.
  auto work = [&] {
    for (std::size_t input = next++; input < count; input = next++) {
      ConsoleHost host(output, input);
      InputFilePlacer placer(files, input);
      {
        ScopedHost scopedHost(host);
        ScopedFilePlacer scopedPlacer(placer);
        if (Failed(DispatchRun(RequestFor(options, options.inputs[input]), jointDescs))) allSucceeded = false;
      }
      host.Finish();
    }
  };

  const std::size_t workers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(options.jobs, 1)));
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return allSucceeded;
}

}  // namespace brix::cli
