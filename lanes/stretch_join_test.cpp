#include "lanes/stretch_join.h"

#include <gtest/gtest.h>

#include "rule/hand_state.h"

namespace handodds {
namespace {

// A stretch joined directly: the overlap's trials are those each hand deals
// on its own until they meet, and after the meeting both hold the same.
TEST(StretchJoinTest, OverlapsAreWhatEachHandDealtAlone) {
  const DeckRule rule(9, 0);
  uint32_t state = 77u;
  HandState truth;
  TrialCounts ignored;
  int at_start = 0, later = 0, in_extra_draw = 0;
  for (int i = 0; i < 200; ++i) {
    // Walk the true hand to points inside trials, inside extra draws too.
    deal_values(rule, truth, state, 1 + i % 5, ignored);
    if ((truth.info & kInfoCardsMask) >= 6) ++in_extra_draw;
    const StretchJoin join = join_stretch(rule, truth, state, 1000);
    ASSERT_TRUE(join.joined);
    ++(join.overlap == 0 ? at_start : later);
    EXPECT_EQ(join.overlap == 0, truth.fresh());
    HandState a = truth, b;
    uint32_t sa = state, sb = state;
    TrialCounts ca, cb;
    deal_values(rule, a, sa, join.overlap, ca);
    deal_values(rule, b, sb, join.overlap, cb);
    EXPECT_TRUE(a == b);
    for (int t = 0; t < kTargetCounts; ++t) {
      EXPECT_EQ(ca.ended[t], join.true_overlap.ended[t]);
      EXPECT_EQ(cb.ended[t], join.lane_overlap.ended[t]);
    }
  }
  EXPECT_GT(at_start, 0);
  EXPECT_GT(later, 0);
  EXPECT_GT(in_extra_draw, 0);
}

TEST(StretchJoinTest, AStretchTooShortToMeetIsNotJoined) {
  const DeckRule rule(9, 0);
  HandState truth;
  uint32_t state = 5u;
  TrialCounts ignored;
  deal_values(rule, truth, state, 3, ignored);
  ASSERT_FALSE(truth.fresh());
  EXPECT_FALSE(join_stretch(rule, truth, state, 1).joined);
}

}  // namespace
}  // namespace handodds
