/*
 * Turns tallies dealt lane by lane into those of one continuous stream. join_stretch finds where
 * the true hand and a lane's hand become equal, noting the trials each ended before that;
 * join_stretches walks the lanes in order, carrying the true hand, state and counts forward.
 */
#include "simulation/stretch_join.h"

namespace handodds {

StretchJoin join_stretch(const DeckRule& rule, const HandState& true_hand,
                         uint32_t state, uint32_t length,
                         const HandState& lane_hand) {
  StretchJoin join;
  HandState truth = true_hand, lane = lane_hand;
  for (uint32_t i = 0;; ++i) {
    // Tested before the length check, so hands that become equal only on the stretch's last value
    // still join, with overlap equal to length.
    if (truth == lane) {
      join.joined = true;
      join.overlap = i;
      return join;
    }
    if (i == length) return join;
    state = next_state(state);
    const uint32_t card = rule.divider.card(value_of(state));
    const int true_end = deal_card(rule, truth, card);
    if (true_end >= 0) ++join.true_overlap.ended[true_end];
    const int lane_end = deal_card(rule, lane, card);
    if (lane_end >= 0) ++join.lane_overlap.ended[lane_end];
  }
}

JoinedStretches join_stretches(const DeckRule& rule, const LaneStore& lanes,
                               const HandState* starts,
                               const StretchJoin* joins, uint32_t length) {
  JoinedStretches out;
  out.counts = lanes.counts(0);
  out.hand = lanes.hand(0);
  out.state = lanes.columns().state[0];
  // Set when the lane before was dealt again, so that its lane's end, which
  // the precomputed join started from, was not the true one.
  bool dealt_again = false;
  for (int i = 1; i < lanes.count(); ++i) {
    const StretchJoin join =
        dealt_again ? join_stretch(rule, out.hand, out.state, length, starts[i])
                    : joins[i];
    if (join.joined) {
      ++(join.overlap == 0 ? out.met_at_start : out.met_later);
      out.counts += lanes.counts(i);
      // If the lane tallied 340 trials, 1 of them before the meeting, and the true hand ended 2
      // there, the stretch adds 340 - 1 + 2 = 341.
      out.counts -= join.lane_overlap;
      out.counts += join.true_overlap;
      out.hand = lanes.hand(i);
      out.state = lanes.columns().state[i];
      dealt_again = false;
    } else {
      deal_values(rule, out.hand, out.state, length, out.counts);
      // The next lane's precomputed join began from this lane's own end, so it no longer applies.
      dealt_again = true;
      ++out.dealt_again;
    }
  }
  return out;
}

}  // namespace handodds
