#include "cli/convert_all.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "app/dispatch.h"
#include "cli/console_host.h"
#include "cli/latest_input_wins.h"
#include "common/display_text.h"
#include "common/number_format.h"
#include "common/run_context.h"

namespace brix::cli {

namespace {

using Clock = std::chrono::steady_clock;

std::string Seconds(Clock::duration elapsed, int decimals) {
  return FormatFixed(std::chrono::duration<double>(elapsed).count(), decimals) + " s";
}

// "[3/10] 1 failed, 12.5 s"
std::string ProgressLine(std::size_t done, std::size_t count, std::size_t failed, Clock::duration elapsed) {
  std::string line = "[" + FormatCount(done) + "/" + FormatCount(count) + "]";
  if (failed > 0) line += " " + FormatCount(failed) + " failed,";
  return line + " " + Seconds(elapsed, 1);
}

}  // namespace

bool ConvertAll(const ConvertOptions& options, const JointDescList* jointDescs, OrderedOutput& output,
                std::vector<InputRun>& runs, Progress progress) {
  const std::size_t count = options.inputs.size();
  runs.assign(count, InputRun{});
  LatestInputWins files;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> allSucceeded{true};
  const Clock::time_point start = Clock::now();
  std::mutex progressMutex;
  std::size_t done = 0, failed = 0;
  const auto showProgress = [&](std::string line) {
    if (progress.shown) output.SetStatusLine(std::move(line), progress.outIsTerminal);
  };
  showProgress(ProgressLine(0, count, 0, {}));

  // Inputs are taken in order, so the earliest unfinished one is always
  // being converted and its lines go out as they come.
  auto work = [&] {
    for (std::size_t input = next++; input < count; input = next++) {
      InputRun& run = runs[input];
      const Stream logStream = options.listOutputs ? Stream::Err : Stream::Out;
      ConsoleHost console = options.detail == LogDetail::Quiet
                                ? ConsoleHost(output, input, logStream, options.inputs[input])
                                : ConsoleHost(output, input, logStream);
      const Clock::time_point runStart = Clock::now();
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
        context.strict = options.strict;
        context.scene.unitScale = options.unitScale;
        run.status = DispatchRun(context, run.request, jointDescs);
        if (Failed(run.status)) allSucceeded = false;
        run.read = recorder.inputs();
        run.written = recorder.outputs();
        for (const std::string& scene : recorder.scenesRead())
          if (scene == run.request.inputPath) run.sceneRead = true;
        const Clock::duration took = Clock::now() - runStart;
        run.seconds = std::chrono::duration<double>(took).count();
        if (options.detail == LogDetail::Verbose || options.watch)
          output.Write(input, logStream,
                       "'" + DisplayText(run.request.inputPath) + "' took " + Seconds(took, 3) + "\n");
        // The run's log only says that it read nothing: stderr says why.
        const std::string why = Failed(run.status) && !run.sceneRead ? WhyUnreadable(run.request.inputPath) : "";
        if (!why.empty()) {
          run.reason = why;
          output.Write(input, Stream::Err, "brix-convert: " + why + "\n");
        } else if (Failed(run.status)) {
          run.reason = FailureReason(run);
          if (count > 1)
            output.Write(input, Stream::Err,
                         "brix-convert: '" + DisplayText(run.request.inputPath) + "': the run failed" +
                             (run.reason.empty() ? "" : ": " + run.reason) + "\n");
        }
      } catch (const std::bad_alloc&) {
        run.status = E_FAIL;
        allSucceeded = false;
        output.NoteLost();
      }
      console.Finish();
      if (progress.shown) {
        std::lock_guard<std::mutex> lock(progressMutex);
        ++done;
        if (Failed(run.status)) ++failed;
        showProgress(ProgressLine(done, count, failed, Clock::now() - start));
      }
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
  showProgress({});
  return allSucceeded;
}

}  // namespace brix::cli
