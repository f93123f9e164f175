#include "common/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>

#include "common/recording_host.h"

namespace brix {
namespace {

// An item's result that counts how many of its kind are alive.
struct Counted {
  explicit Counted(std::atomic<int>& alive) : alive_(&alive) { ++*alive_; }
  Counted(Counted&& other) noexcept : alive_(other.alive_) { ++*alive_; }
  Counted& operator=(Counted&&) = delete;
  ~Counted() { --*alive_; }
  std::atomic<int>* alive_;
};

TEST(OrderedWorkTest, MemoryRunningOutInAnItemIsThrownOnTheRunsThreadInItemOrder) {
  struct Case {
    std::size_t count;
    std::size_t window;
    std::size_t failing;  // the item that runs out of memory
  };
  const Case cases[] = {{200, 64, 0}, {200, 64, 77}, {200, 64, 199}, {200, 1, 50}, {200, 7, 150}, {3, 64, 1}};
  for (bool oneThread : {true, false}) {
    for (const Case& c : cases) {
      RecordingHost host;
      RunContext run(host);
      if (oneThread) run.workers = nullptr;
      std::atomic<int> alive{0};
      std::string taken;
      bool thrown = false;
      try {
        WorkInOrder<Counted>(
            run, c.count, c.window,
            [&](const RunContext& item, std::size_t i) {
              AppendLog(item, "item " + std::to_string(i) + "\n");
              if (i == c.failing) throw std::bad_alloc();
              return Counted(alive);
            },
            nullptr,
            [&](std::size_t i, Counted&) {
              taken += std::to_string(i) + " ";
              return true;
            });
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
      const std::string where = std::to_string(c.failing) + (oneThread ? " on one thread" : " on workers");
      EXPECT_TRUE(thrown) << where;
      std::string expectedTaken, expectedLog;
      for (std::size_t i = 0; i < c.failing; ++i) expectedTaken += std::to_string(i) + " ";
      for (std::size_t i = 0; i <= c.failing; ++i) expectedLog += "item " + std::to_string(i) + "\n";
      EXPECT_EQ(taken, expectedTaken) << where;
      // What the failing item said comes out, nothing of the items after it.
      EXPECT_EQ(host.log, expectedLog) << where;
      // Every result is gone and no worker is still at it.
      EXPECT_EQ(alive.load(), 0) << where;
    }
  }
}

}  // namespace
}  // namespace brix
