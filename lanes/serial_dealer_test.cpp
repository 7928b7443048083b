#include "lanes/serial_dealer.h"

#include <gtest/gtest.h>

#include <vector>

#include "reference/reference_engine.h"
#include "rule/rule.h"

namespace handodds {
namespace {

struct Deck {
  int32_t size, targets;
};

void expect_same_counts(const TrialCounts& got, const TrialCounts& want) {
  for (int t = 0; t < kTargetCounts; ++t) {
    EXPECT_EQ(got.ended[t], want.ended[t]) << "target count " << t;
  }
}

// From hands caught anywhere in a trial (fresh, in the opening hand, in the
// extra draw), with values and trials running out in either order and
// together, the serial dealer ends where the machine dealing a value at a
// time does: the same values dealt, trials counted, hand and state.
TEST(SerialDealerTest, DealsAsTheMachineFromAnyHand) {
  const Deck decks[] = {{6, 1},  {7, 2},   {8, 3},   {9, 0},    {9, 9},
                        {12, 2}, {33, 0},  {40, 3},  {64, 63},  {65, 1},
                        {70, 0}, {150, 1}, {200, 0}, {200, 199}};
  const uint64_t value_limits[] = {1, 5, 6, 9, 37, 1000, UINT64_MAX};
  const int64_t trial_limits[] = {1, 2, 7, 150, INT64_MAX};
  int cut_mid_trial = 0, extra_draws_started = 0;
  for (const Deck& d : decks) {
    const DeckRule rule(d.size, d.targets);
    uint32_t state = 977u * static_cast<uint32_t>(d.size + d.targets);
    HandState start;
    TrialCounts ignored;
    for (int i = 0; i < 60; ++i) {
      // Deal on to a hand somewhere within a trial, now and then a fresh
      // one.
      deal_values(rule, start, state, 1 + i % 11, ignored);
      if (i % 5 == 0) deal_trials(rule, start, state, 1, ignored);
      if ((start.info & kInfoCardsMask) > kOpeningHandSize) {
        ++extra_draws_started;
      }
      for (uint64_t values : value_limits) {
        for (int64_t trials : trial_limits) {
          if (values == UINT64_MAX && trials == INT64_MAX) continue;
          SCOPED_TRACE(testing::Message()
                       << d.size << "/" << d.targets << " start " << i
                       << " values " << values << " trials " << trials);
          HandState want_hand = start, got_hand = start;
          uint32_t want_state = state, got_state = state;
          TrialCounts want, got;
          const uint64_t want_dealt =
              deal_until(rule, want_hand, want_state, values, trials, want);
          const uint64_t got_dealt =
              deal_serially(rule, got_hand, got_state, values, trials, got);
          EXPECT_EQ(got_dealt, want_dealt);
          EXPECT_TRUE(got_hand == want_hand);
          EXPECT_EQ(got_state, want_state);
          expect_same_counts(got, want);
          if (!want_hand.fresh() && want_dealt > 9) ++cut_mid_trial;
        }
      }
    }
  }
  EXPECT_GT(cut_mid_trial, 0);
  EXPECT_GT(extra_draws_started, 0);
}

// Whole batches against run_trial once per trial, on
// every deck size with the fewest target cards (most extra draws) and with
// every card a target card; and nothing dealt when no trial or value is
// asked for.
TEST(SerialDealerTest, WholeBatchesMatchRunTrial) {
  for (int32_t n = kMinDeckSize; n <= kMaxDeckSize; ++n) {
    for (int32_t k : {min_target_count(n), n / 3, n}) {
      if (!target_count_allowed(n, k)) continue;
      SCOPED_TRACE(testing::Message() << n << "/" << k);
      const int32_t trials = 2000;
      RandomSource rng;
      rng.seed(static_cast<uint32_t>(n * 7919 + k));
      uint32_t state = rng.state;
      const BatchTallies want = straightforward_run_batch(n, k, trials, rng);
      const DeckRule rule(n, k);
      HandState hand;
      TrialCounts got;
      deal_trials_serially(rule, hand, state, trials, got);
      EXPECT_EQ(state, rng.state);
      EXPECT_TRUE(hand.fresh());
      EXPECT_EQ(got.trials(), trials);
      for (int c = 1; c <= kMaxTargetsDealt; ++c) {
        EXPECT_EQ(got.ended[c], want.exactly[c - 1]) << c;
      }
    }
  }
  const DeckRule rule(40, 3);
  HandState hand;
  uint32_t state = 5;
  TrialCounts counts;
  EXPECT_EQ(deal_serially(rule, hand, state, 0, 10, counts), 0u);
  EXPECT_EQ(deal_serially(rule, hand, state, 100, 0, counts), 0u);
  EXPECT_EQ(deal_trials_serially(rule, hand, state, -3, counts), 0u);
  EXPECT_EQ(state, 5u);
  EXPECT_EQ(counts.trials(), 0);
}

}  // namespace
}  // namespace handodds
