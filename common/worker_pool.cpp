#include "common/worker_pool.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace brix {
namespace {

// The cores this process may run on (fewer than the machine's where its
// affinity is limited).
std::size_t UsableCores() {
#if defined(__linux__)
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return std::size_t(CPU_COUNT(&cores));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// The address space the process maps now (0 where the system does not say).
rlim_t MappedBytes() {
#if defined(__linux__)
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
#else
  return 0;
#endif
}

// How many worker threads fit where the process's address space is limited:
// each takes a stack and a malloc arena of its own, which reserves up to
// 64 MB of address space (twice that while it is set up). Only the room
// left under the limit counts, and half of it stays for the work itself: a
// thread whose arena cannot be made would fall back to a mapping for every
// allocation and run out of memory far below the limit. With no room for a
// thread the callers do all the work.
std::size_t ThreadsInAddressSpace() {
  constexpr rlim_t kPerThread = rlim_t(128) << 20;
  rlimit space;
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  const rlim_t used = MappedBytes();
  if (used >= space.rlim_cur) return 0;
  return std::size_t((space.rlim_cur - used) / 2 / kPerThread);
}

class WorkerPool {
public:
  WorkerPool() : owner_(::getpid()) {
    const std::size_t count = std::min(UsableCores(), ThreadsInAddressSpace());
    // The work needs little stack: a small one keeps the address space of
    // the threads small wherever it is limited.
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return;
    ::pthread_attr_setstacksize(&attributes, kStackSize);
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    for (std::size_t i = 0; i < count; ++i) {
      pthread_t thread;
      // Fewer threads when one cannot be started: waiting callers run the
      // rest themselves.
      if (::pthread_create(&thread, &attributes, &WorkerPool::Start, this) != 0) break;
      ++threads_;
    }
    ::pthread_attr_destroy(&attributes);
  }

  pid_t owner() const { return owner_; }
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

  static void* Start(void* self) {
    static_cast<WorkerPool*>(self)->Serve();
    return nullptr;
  }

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

  const pid_t owner_;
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
  if (!pool || pool->owner() != ::getpid()) pool = new WorkerPool;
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
