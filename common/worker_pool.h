// The process's worker threads, shared by every run: one per core. Runs hand
// them the items they work on in parallel (see ordered_work.h), through the
// workers of their context.
#pragma once

#include <cstddef>
#include <functional>

namespace brix {

// Threads that a run hands its items to.
class Workers {
public:
  virtual ~Workers() = default;

  // Queues a task for the threads.
  virtual void Submit(std::function<void()> task) = 0;

  // Runs one queued task on the calling thread, if there is one: a thread
  // that waits for queued work helps with it, so that work finishes even
  // where no worker thread could be started (or in a child process after
  // fork, which has none of its parent's threads). False when the queue was
  // empty.
  virtual bool RunQueued() = 0;

  // How many tasks can run at once.
  virtual std::size_t count() = 0;
};

// The process's worker threads, one per core, started at their first use
// and shared by every run.
Workers& SharedWorkers();

}  // namespace brix
