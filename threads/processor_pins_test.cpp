#include "threads/processor_pins.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "threads/work_queue.h"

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

// Shares two items between two threads, each item waiting for the other so
// that one thread takes each (not forever, should the second thread never
// start); gives the processors each item's thread might run on.
std::vector<std::vector<int>> where_two_threads_run() {
  std::vector<std::vector<int>> where(2);
  std::atomic<int> started{0};
  const int ran = share_work(2, 2, [&](int item) {
    ++started;
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (started.load() < 2 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::yield();
    }
    where[item] = allowed();
    return true;
  });
  EXPECT_EQ(ran, 2);
  return where;
}

// With two processors for two threads, each keeps to one of its own, and
// the calling thread may run on both again afterwards. With more, the
// scheduler is left to place them.
TEST(ProcessorPinsTest, SharedWorkKeepsToProcessorsOnlyWhereJustEnough) {
  const std::vector<int> all = allowed();
  if (all.size() < 2) GTEST_SKIP() << "fewer than two processors";
  const std::vector<int> two = {all[0], all[1]};
  ASSERT_TRUE(keep_to_processors(two));
  std::vector<std::vector<int>> where = where_two_threads_run();
  EXPECT_EQ(allowed(), two);
  ASSERT_EQ(where[0].size(), 1u);
  ASSERT_EQ(where[1].size(), 1u);
  EXPECT_NE(where[0][0], where[1][0]);
  for (const std::vector<int>& w : where) {
    EXPECT_NE(std::find(two.begin(), two.end(), w[0]), two.end());
  }
  ASSERT_TRUE(keep_to_processors(all));
  if (all.size() > 2) {
    where = where_two_threads_run();
    EXPECT_EQ(where[0], all);
    EXPECT_EQ(where[1], all);
  }
  EXPECT_EQ(allowed(), all);
}

// The processors counted are those the thread may run on, not the
// machine's: narrowed to one or two, the count follows.
TEST(ProcessorPinsTest, ProcessorsAvailableFollowTheAffinity) {
  const std::vector<int> all = allowed();
  if (all.empty()) {
    EXPECT_GE(processors_available(), 1);
    GTEST_SKIP() << "the system tells no processors";
  }
  EXPECT_EQ(processors_available(), static_cast<int>(all.size()));
  {
    ProcessorPin pin(all[0]);
    EXPECT_EQ(processors_available(), 1);
  }
  if (all.size() >= 2) {
    ASSERT_TRUE(keep_to_processors({all[0], all[1]}));
    EXPECT_EQ(processors_available(), 2);
    ASSERT_TRUE(keep_to_processors(all));
  }
  EXPECT_EQ(processors_available(), static_cast<int>(all.size()));
}

TEST(WorkQueueTest, StopsHandingOutItemsOnceOneSaysSo) {
  for (int threads : {1, 2, 3, 4, 32}) {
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
