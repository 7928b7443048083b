#include "simulation/processor_pins.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "simulation/work_queue.h"

namespace handodds {
namespace {

std::vector<int> allowed() {
  std::vector<int> p;
  if (!allowed_processors(p)) p.clear();
  return p;
}

TEST(ProcessorPinsTest, TheProcessorRunOnComesFirst) {
  const std::vector<int> spread = processors_to_spread_over();
  if (spread.empty()) GTEST_SKIP() << "the system tells no processors";
  std::vector<int> sorted = spread;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, allowed());
  // The thread may have moved since; it was on the first one a moment ago,
  // and on one of them now.
  EXPECT_NE(std::find(spread.begin(), spread.end(), current_processor()),
            spread.end());
}

TEST(ProcessorPinsTest, APinHoldsWhileItLivesAndThenLetsGo) {
  const std::vector<int> before = allowed();
  if (before.empty()) GTEST_SKIP() << "the system tells no processors";
  for (int processor : before) {
    {
      ProcessorPin pin(processor);
      EXPECT_EQ(allowed(), std::vector<int>{processor});
      EXPECT_EQ(current_processor(), processor);
    }
    EXPECT_EQ(allowed(), before);
  }
  {
    ProcessorPin none(-1);
    EXPECT_EQ(allowed(), before);
  }
  EXPECT_EQ(allowed(), before);
}

// Two threads sharing work each run on a processor of their own where there
// are two, and the calling thread may run anywhere again afterwards.
TEST(ProcessorPinsTest, SharedWorkRunsOnProcessorsOfItsOwn) {
  const std::vector<int> before = allowed();
  if (before.size() < 2) GTEST_SKIP() << "fewer than two processors";
  std::atomic<int> where[2] = {{-1}, {-1}};
  std::atomic<int> started{0};
  const int ran = share_work(2, 2, [&](int item) {
    // Each waits for the other, so that one thread takes each item; not
    // forever, should the second thread never start.
    ++started;
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (started.load() < 2 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::yield();
    }
    where[item] = allowed().size() == 1 ? allowed()[0] : -1;
    return true;
  });
  EXPECT_EQ(ran, 2);
  EXPECT_GE(where[0].load(), 0);
  EXPECT_GE(where[1].load(), 0);
  EXPECT_NE(where[0].load(), where[1].load());
  EXPECT_EQ(allowed(), before);
}

TEST(WorkQueueTest, StopsHandingOutItemsOnceOneSaysSo) {
  for (int threads : {1, 2, 3}) {
    std::vector<std::atomic<int>> runs(100);
    const int ran = share_work(threads, 100, [&](int item) {
      ++runs[item];
      return item < 40;
    });
    // Items go out in order: all before the stop ran once, a few more may
    // have been taken meanwhile, none after those.
    EXPECT_GE(ran, 41);
    EXPECT_LE(ran, 40 + threads);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(runs[i].load(), i < ran ? 1 : 0);
  }
}

}  // namespace
}  // namespace handodds
