#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lanes/lane_store.h"
#include "rule/hand_state.h"
#include "rule/rule.h"
#include "units/lane_units.h"

namespace handodds {
namespace {

struct Deck {
  int32_t size, targets;
};

// The lanes dealt from hands caught anywhere in a trial (inside extra draws,
// holding eight cards, too) end with the hands, generator states and
// tallies of dealing the same values one at a time, in every layout, dealt
// in one call or in many.
TEST(LaneDealerTest, EveryLayoutDealsFromHandsMidTrial) {
  const Deck decks[] = {{6, 1}, {9, 0}, {33, 0}, {70, 1}, {200, 0}, {200, 3}};
  for (const Deck& d : decks) {
    const DeckRule rule(d.size, d.targets);
    for (VectorUnit vector : supported_vector_units()) {
      for (int layout = mask_words_for(d.size); layout <= kHeldCards;
           ++layout) {
        const DealPlan plan = plan_deal(vector, d.size, d.targets, layout);
        const int count = 4 * plan.group;
        LaneStore store(count, plan.layout);
        std::vector<HandState> hands(count);
        std::vector<uint32_t> states(count);
        uint32_t state = 1000003u * static_cast<uint32_t>(d.size);
        HandState hand;
        TrialCounts ignored;
        int eight_held = 0;
        for (int i = 0; i < count; ++i) {
          // Deal on until the hand is well into a trial, often the extra
          // draw's, and start lane i there.
          do {
            deal_values(rule, hand, state, 1 + i % 7, ignored);
          } while (hand.fresh() && i % 3 != 0);
          if ((hand.info & kInfoCardsMask) == 8) ++eight_held;
          hands[i] = hand;
          states[i] = state;
          store.set_hand(i, hand);
          store.columns().state[i] = state;
          ASSERT_TRUE(store.hand(i) == hand) << i;
        }
        if (d.targets == 0 && d.size == 9) {
          EXPECT_GT(eight_held, 0);
        }
        // In calls of many lengths, so that calls also start where another
        // left off, just after a rejected card among them.
        const uint32_t values = 150;
        for (uint32_t done = 0, call = 0; done < values; ++call) {
          const uint32_t piece = std::min(values - done, call == 0 ? 97 : call);
          deal_lanes(plan, rule, store.columns(), 0, count, piece);
          done += piece;
        }
        for (int i = 0; i < count; ++i) {
          SCOPED_TRACE(testing::Message()
                       << d.size << "/" << d.targets << " "
                       << vector_unit_name(vector) << " layout " << layout
                       << " lane " << i);
          TrialCounts want;
          deal_values(rule, hands[i], states[i], values, want);
          EXPECT_TRUE(store.hand(i) == hands[i]);
          EXPECT_EQ(store.columns().state[i], states[i]);
          const TrialCounts got = store.counts(i);
          for (int t = 0; t < kTargetCounts; ++t) {
            EXPECT_EQ(got.ended[t], want.ended[t]);
          }
        }
      }
    }
  }
}

// The plans of the cards held for the deck on every unit: the one
// plan_deal() makes, and on a unit that deals it in 8-bit lanes the 32-bit
// lanes it could take as well, which must deal alike.
std::vector<DealPlan> held_plans(int32_t deck_size, int32_t target_count) {
  std::vector<DealPlan> plans;
  for (VectorUnit vector : supported_vector_units()) {
    DealPlan plan = plan_deal(vector, deck_size, target_count, kHeldCards);
    plans.push_back(plan);
    if (plan.held != HeldWidth::k32) {
      plan.held = HeldWidth::k32;
      plans.push_back(plan);
    }
  }
  return plans;
}

// Every deck size in the cards-held layout, with the fewest target cards the
// deck allows and with one: some units work out the remainder by the deck
// size and the hand's info in narrower lanes for these decks, with their
// own multiplier, table and end test for each deck.
TEST(LaneDealerTest, CardsHeldDealEveryDeckSize) {
  // The second call is long enough for the 8-bit lanes of many target cards
  // to add their byte counters to the columns before it ends.
  const uint32_t values = 1800;
  for (int32_t n = kMinDeckSize; n <= kMaxDeckSize; ++n) {
    // The fewest target cards, then the tallies of one target card, of a
    // counter each, and the most that 8-bit lanes take and one more.
    std::vector<int32_t> target_counts = {min_target_count(n)};
    for (int32_t k :
         {1, 2, 5, kHeldBytesMostTargets, kHeldBytesMostTargets + 1}) {
      if (k > target_counts[0] && target_count_allowed(n, k)) {
        target_counts.push_back(k);
      }
    }
    for (int32_t k : target_counts) {
      const DeckRule rule(n, k);
      for (const DealPlan& plan : held_plans(n, k)) {
        const VectorUnit vector = plan.unit;
        const int count = plan.group;
        LaneStore store(count, kHeldCards);
        std::vector<uint32_t> states(count);
        for (int i = 0; i < count; ++i) {
          states[i] = 2654435761u * static_cast<uint32_t>(i + 1) +
                      static_cast<uint32_t>(n);
          store.columns().state[i] = states[i];
        }
        // In two calls, the second going on from the hands the first left
        // in the columns, whatever bytes they keep besides the cards held.
        const uint32_t first = 257;
        deal_lanes(plan, rule, store.columns(), 0, count, first);
        deal_lanes(plan, rule, store.columns(), 0, count, values - first);
        for (int i = 0; i < count; ++i) {
          SCOPED_TRACE(testing::Message()
                       << n << "/" << k << " " << vector_unit_name(vector)
                       << " held in " << static_cast<int>(plan.held) << " lane "
                       << i);
          HandState hand;
          TrialCounts want;
          deal_values(rule, hand, states[i], values, want);
          ASSERT_TRUE(store.hand(i) == hand);
          ASSERT_EQ(store.columns().state[i], states[i]);
          const TrialCounts got = store.counts(i);
          for (int t = 0; t < kTargetCounts; ++t) {
            ASSERT_EQ(got.ended[t], want.ended[t]);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace handodds
