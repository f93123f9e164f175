// The items of one run (meshes, pose files) worked on in parallel, with what
// reaches the user and every effect on the run exactly as when the items are
// worked on one after the other: each item's log texts and message boxes are
// held while it is worked on and shown on the run's thread in item order,
// and the run takes each item's result in item order.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/host.h"
#include "common/output_file.h"
#include "common/run_context.h"
#include "common/worker_pool.h"

namespace brix {

// What one item said, held until the run shows it.
class HeldOutput final : public Host {
public:
  void AppendLog(std::string_view text) override;
  void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
  // Says it all to host in the order it was said, and forgets it.
  void ShowOn(Host& host);

private:
  struct Said {
    bool isMessage;
    std::string caption;  // of a message box
    std::string text;
    MessageIcon icon;
  };
  std::vector<Said> said_;
};

// A window for items that each hold an output file open until they are
// taken: at most wanted, fewer where the process may not hold that many
// open files for each of the run's worker threads.
std::size_t OpenFilesWindow(const RunContext& run, std::size_t wanted);

// The ready step of WorkInOrder for items that may each hold an output file:
// the group's files synced together. fileOf gives an item's file, or null.
template <typename Result, typename FileOf>
std::function<void(std::vector<Result*>&)> SyncFilesTogether(FileOf fileOf) {
  return [fileOf](std::vector<Result*>& group) {
    std::vector<OutputFile*> files;
    for (Result* result : group)
      if (OutputFile* file = fileOf(*result)) files.push_back(file);
    SyncTogether(files);
  };
}

// Works on items 0 .. count-1: work(itemRun, i) on the run's worker threads,
// at most window items ahead of the one the run takes next, itemRun being
// the run's context with a host that holds what the item says; then, on the
// calling thread and in item order, the item's held output shown on the
// run's host and take(i, result) called. Without workers, every item is
// worked on by the calling thread itself, one after the other, each taken
// as soon as it is worked on: the one-thread form that the parallel one
// must match. Before a group of finished items is taken,
// ready(results) is called once with them (to sync their files together).
// take returns false to stop: the items after it are then dropped unshown,
// their results destroyed. Returns when every item is taken or dropped.
// An exception that work throws (memory running out) never leaves a worker
// thread: it is carried to the calling thread and thrown there when its
// item's turn comes, after the item's held output was shown, as the
// one-thread form throws it; the items after it are dropped as after a
// stop. Nothing of the call outlives it when it throws.
template <typename Result>
void WorkInOrder(const RunContext& run, std::size_t count, std::size_t window,
                 const std::function<Result(const RunContext&, std::size_t)>& work,
                 const std::function<void(std::vector<Result*>&)>& ready,
                 const std::function<bool(std::size_t, Result&)>& take) {
  if (count == 0) return;
  if (!run.workers) {
    for (std::size_t item = 0; item < count; ++item) {
      Result result = work(run, item);
      std::vector<Result*> one{&result};
      if (ready) ready(one);
      if (!take(item, result)) return;
    }
    return;
  }
  window = std::clamp<std::size_t>(window, 1, count);
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;  // what work threw instead of a result
    HeldOutput output;
    std::atomic<bool> done{false};
  };
  std::vector<Slot> slots(window);
  Workers& workers = *run.workers;
  const std::size_t runners = std::min(workers.count(), window);
  // Shared with the runners, whose last steps may come after the run has
  // seen them end.
  struct Sync {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> runWaiting{false};
    std::atomic<std::size_t> active{0};  // runners submitted and not yet ended
    // Guarded by mutex:
    std::size_t claimed = 0;  // items handed to a runner
    std::size_t taken = 0;    // items taken (or dropped) by the run
    bool stop = false;
  };
  const auto sync = std::make_shared<Sync>();
  std::mutex& mutex = sync->mutex;

  // A runner works on items as long as there are any within the window and
  // then ends; it never waits, so that any thread may run it. It claims a
  // share of the free window at a time, so that tiny items cost few locks.
  std::function<void()> runner = [&, sync] {
    Sync& s = *sync;
    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.stop && s.claimed < count && s.claimed < s.taken + window) {
      const std::size_t free = s.taken + window - s.claimed;
      const std::size_t first = s.claimed;
      const std::size_t end = std::min(count, first + std::max<std::size_t>(1, free / (2 * runners)));
      s.claimed = end;
      lock.unlock();
      for (std::size_t item = first; item < end; ++item) {
        Slot& slot = slots[item % window];
        try {
          slot.result.emplace(work(run.WithHost(slot.output), item));
        } catch (...) {
          slot.failure = std::current_exception();
        }
        slot.done = true;
        if (s.runWaiting) {
          std::lock_guard<std::mutex> wake(s.mutex);
          s.changed.notify_all();
        }
      }
      lock.lock();
    }
    --s.active;
    s.changed.notify_all();
  };
  auto submitRunners = [&] {  // with mutex held
    Sync& s = *sync;
    for (; s.active < runners && s.claimed < count && s.claimed < s.taken + window && !s.stop; ++s.active)
      workers.Submit(runner);
  };
  // condition is read with and without mutex held.
  auto waitFor = [&](auto&& condition) {  // helping with queued work meanwhile
    while (!condition()) {
      if (workers.RunQueued()) continue;
      std::unique_lock<std::mutex> lock(mutex);
      sync->runWaiting = true;
      sync->changed.wait(lock, condition);
      sync->runWaiting = false;
    }
  };

  Host& host = *run.host;
  std::vector<Result*> group;
  bool goOn = true;
  try {
    {
      std::lock_guard<std::mutex> lock(mutex);
      submitRunners();
    }
    for (std::size_t item = 0; item < count && goOn;) {
      waitFor([&] { return slots[item % window].done.load(); });
      // The finished items from here on, as far as they go without a gap
      // and up to one that failed.
      std::size_t end = item;
      while (end < count && end < item + window && slots[end % window].done && !slots[end % window].failure) ++end;
      group.clear();
      for (std::size_t i = item; i < end; ++i) group.push_back(&*slots[i % window].result);
      if (ready && !group.empty()) ready(group);
      for (; item < end && goOn; ++item) {
        Slot& slot = slots[item % window];
        slot.output.ShowOn(host);
        goOn = take(item, *slot.result);
        slot.result.reset();
        slot.done = false;
      }
      if (goOn && item < count && slots[item % window].done && slots[item % window].failure) {
        Slot& slot = slots[item % window];
        slot.output.ShowOn(host);
        std::rethrow_exception(slot.failure);
      }
      std::lock_guard<std::mutex> lock(mutex);
      sync->taken = item;
      sync->stop = !goOn;
      submitRunners();
    }
  } catch (...) {
    // The runners still at work use this call's items: they end first.
    {
      std::lock_guard<std::mutex> lock(mutex);
      sync->stop = true;
    }
    waitFor([&] { return sync->active.load() == 0; });
    throw;
  }
  // After a stop: the items still being worked on end, unshown and destroyed.
  waitFor([&] { return sync->active.load() == 0; });
}

}  // namespace brix
