#include "cli/convert_all.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "app/dispatch.h"
#include "cli/console_host.h"
#include "cli/latest_input_wins.h"
#include "common/run_context.h"

namespace brix::cli {

bool ConvertAll(const ConvertOptions& options, const JointDescList* jointDescs, OrderedOutput& output,
                std::vector<InputRun>& runs) {
  const std::size_t count = options.inputs.size();
  runs.assign(count, InputRun{});
  LatestInputWins files;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> allSucceeded{true};

  // Inputs are taken in order, so the earliest unfinished one is always
  // being converted and its lines go out as they come.
  auto work = [&] {
    for (std::size_t input = next++; input < count; input = next++) {
      InputRun& run = runs[input];
      ConsoleHost console(output, input, options.listOutputs ? Stream::Err : Stream::Out);
      // The run itself fails where memory runs out (DispatchRun); what is
      // kept of it here may too: the input then counts as failed, its
      // account and log incomplete.
      try {
        run.request = RequestFor(options, options.inputs[input]);
        TeeHost host(console, run);
        InputFilePlacer placer(files, input);
        RunRecorder recorder;
        RunContext context(host);
        context.placer = &placer;
        context.recorder = &recorder;
        context.dryRun = options.listOutputs;
        context.scene.unitScale = options.unitScale;
        run.status = DispatchRun(context, run.request, jointDescs);
        if (Failed(run.status)) allSucceeded = false;
        run.read = recorder.inputs();
        run.written = recorder.outputs();
        for (const std::string& scene : recorder.scenesRead())
          if (scene == run.request.inputPath) run.sceneRead = true;
        // The run's log only says that it read nothing: stderr says why.
        if (Failed(run.status) && !run.sceneRead)
          if (const std::string why = WhyUnreadable(run.request.inputPath); !why.empty())
            output.Write(input, Stream::Err, "brix-convert: " + why + "\n");
      } catch (const std::bad_alloc&) {
        run.status = E_FAIL;
        allSucceeded = false;
        output.NoteLost();
      }
      console.Finish();
    }
  };

  const std::size_t workers = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(options.jobs, 1)));
  std::vector<std::thread> threads;
  // Fewer threads where no more can be started (the address space is
  // limited): the ones running take the remaining inputs.
  try {
    threads.reserve(workers);
    for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  work();
  for (std::thread& thread : threads) thread.join();
  return allSucceeded;
}

}  // namespace brix::cli
