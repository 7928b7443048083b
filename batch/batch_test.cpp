/*
 * Checks run_batch on a fixed seed, on empty batches and on decks whose make-up forces the result,
 * then checks that the tallies agree with each other over a grid of decks. Each case seeds its own
 * generator state, so none depends on another.
 */
#include "batch/batch.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "rule/rule.h"

namespace handodds {
namespace {

// The exact counts add up to the hits: 360 + 56 + 3 = 419.
TEST(RunBatchTest, SeedOneExample) {
  RandomSource rng;
  rng.seed(1);
  const BatchTallies t = run_batch(40, 3, 1000, rng);
  EXPECT_EQ(t.trial_count, 1000);
  EXPECT_EQ(t.at_least_one, 419);
  EXPECT_EQ(t.exactly, (std::array<int32_t, 6>{360, 56, 3, 0, 0, 0}));
}

TEST(RunBatchTest, NoTrialTakesNoValue) {
  // The lowest int32_t is written as a subtraction because 2147483648 does not fit an int before
  // the minus sign applies.
  for (int32_t trials : {0, -1, -2147483647 - 1}) {
    RandomSource rng;
    rng.seed(7);
    const uint32_t before = rng.state;
    const BatchTallies t = run_batch(40, 3, trials, rng);
    EXPECT_EQ(rng.state, before);
    EXPECT_EQ(t.trial_count, trials);
    EXPECT_EQ(t.at_least_one, 0);
    EXPECT_EQ(t.exactly, (std::array<int32_t, 6>{}));
  }
}

TEST(RunBatchTest, DecksOfOnlyTargetCardsAlwaysDealSix) {
  // The pair 40/199 has more targets than cards, which must act like a deck of targets only.
  for (auto [n, k] : {std::pair{6, 6}, {40, 40}, {40, 199}, {199, 199}}) {
    RandomSource rng;
    rng.seed(3);
    const BatchTallies t = run_batch(n, k, 500, rng);
    SCOPED_TRACE(testing::Message() << n << "/" << k);
    EXPECT_EQ(t.at_least_one, 500);
    EXPECT_EQ(t.exactly, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 500}));
  }
}

// Only one of the 30 cards is not a target, so six different cards hold at least five targets.
TEST(RunBatchTest, NoOtherCardsMeansAtLeastFiveTargets) {
  RandomSource rng;
  rng.seed(11);
  const BatchTallies t = run_batch(30, 29, 2000, rng);
  EXPECT_EQ(t.at_least_one, 2000);
  EXPECT_EQ(t.exactly[0] + t.exactly[1] + t.exactly[2] + t.exactly[3], 0);
  EXPECT_EQ(t.exactly[4] + t.exactly[5], 2000);
}

TEST(RunBatchTest, AtLeastOneIsTheSumOfTheExactCounts) {
  RandomSource rng;
  for (int32_t n = kMinDeckSize; n <= kMaxDeckSize; n += 13) {
    for (int32_t k = min_target_count(n); k <= n; k += 5) {
      // The seed follows from the deck and target count, so a failure's message is enough to
      // repeat it.
      rng.seed(static_cast<uint32_t>(n * 1000 + k));
      const BatchTallies t = run_batch(n, k, 300, rng);
      EXPECT_EQ(t.at_least_one,
                std::accumulate(t.exactly.begin(), t.exactly.end(), 0))
          << n << "/" << k;
    }
  }
}

}  // namespace
}  // namespace handodds
