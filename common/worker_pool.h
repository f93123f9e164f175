// The process's worker threads, shared by every run: one per core. Runs hand
// them the items they work on in parallel (see ordered_work.h).
#pragma once

#include <cstddef>
#include <functional>

namespace brix {

// Queues a task for the worker threads.
void SubmitWork(std::function<void()> task);

// Runs one queued task on the calling thread, if there is one: a thread that
// waits for queued work helps with it, so that work finishes even where no
// worker thread could be started (or in a child process after fork, which
// has none of its parent's threads). False when the queue was empty.
bool RunQueuedWork();

// How many tasks can run at once: the worker threads.
std::size_t WorkerCount();

}  // namespace brix
