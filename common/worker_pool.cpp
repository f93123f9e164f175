#include "common/worker_pool.h"

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/system.h"

namespace brix {
namespace {

// How many worker threads fit where the process's address space is limited:
// each takes a stack and a malloc arena of its own, which reserves up to
// 64 MB of address space (twice that while it is set up). Only the room
// left under the limit counts, and half of it stays for the work itself: a
// thread whose arena cannot be made would fall back to a mapping for every
// allocation and run out of memory far below the limit. With no room for a
// thread the callers do all the work.
std::size_t ThreadsInAddressSpace() {
  constexpr std::uint64_t kPerThread = std::uint64_t(128) << 20;
  const std::uint64_t left = platform::AddressSpaceLeft();
  if (left == UINT64_MAX) return SIZE_MAX;
  return std::size_t(left / 2 / kPerThread);
}

class WorkerPool {
public:
  WorkerPool() : owner_(platform::ProcessId()) {
    const std::size_t count = std::min(platform::UsableCores(), ThreadsInAddressSpace());
    // The work needs little stack: a small one keeps the address space of
    // the threads small wherever it is limited.
    for (std::size_t i = 0; i < count; ++i) {
      // Fewer threads when one cannot be started: waiting callers run the
      // rest themselves.
      if (!platform::StartDetachedThread(&WorkerPool::Start, this, kStackSize)) break;
      ++threads_;
    }
  }

  std::uint64_t owner() const { return owner_; }
  std::size_t threads() const { return std::max<std::size_t>(threads_, 1); }

  void Submit(std::function<void()> task) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  bool RunOne() {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return false;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
    return true;
  }

private:
  static constexpr std::size_t kStackSize = std::size_t(1) << 20;

  static void Start(void* self) { static_cast<WorkerPool*>(self)->Serve(); }

  void Serve() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return !queue_.empty(); });
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
    }
  }

  const std::uint64_t owner_;
  std::size_t threads_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
};

// Never destroyed: its threads wait for work until the process ends. A
// child process after fork gets a pool of its own.
WorkerPool& Pool() {
  static std::mutex creating;
  static WorkerPool* pool = nullptr;
  std::lock_guard<std::mutex> lock(creating);
  if (!pool || pool->owner() != platform::ProcessId()) pool = new WorkerPool;
  return *pool;
}

class SharedPool final : public Workers {
public:
  void Submit(std::function<void()> task) override { Pool().Submit(std::move(task)); }
  bool RunQueued() override { return Pool().RunOne(); }
  std::size_t count() override { return Pool().threads(); }
};

}  // namespace

Workers& SharedWorkers() {
  static SharedPool workers;  // holds no state: the pool is made at first use
  return workers;
}

}  // namespace brix
