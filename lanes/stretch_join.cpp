/*
 * Corrects the tallies of separately dealt stretches so that they add up to one continuous stream.
 * join_stretch() measures where the true hand and a lane's hand meet; StretchJoiner::add() applies
 * such joins lane by lane to out_, whose hand, state and counts always move together. Calls to
 * add() must follow stream order, since each leaves next_join_ or join_here_ for the next.
 */
#include "lanes/stretch_join.h"

#include "check/dcheck.h"

namespace handodds {

StretchJoin join_stretch(const DeckRule& rule, const HandState& true_hand,
                         uint32_t state, uint32_t length,
                         const HandState& lane_hand) {
  StretchJoin join;
  HandState truth = true_hand, lane = lane_hand;
  for (uint32_t i = 0;; ++i) {
    if (truth == lane) {
      join.joined = true;
      join.overlap = i;
      return join;
    }
    // Tested after the comparison, so hands that meet on the last value still join, with overlap
    // equal to length.
    if (i == length) return join;
    state = next_state(state);
    const uint32_t card = rule.divider.card(value_of(state));
    const int true_end = deal_card(rule, truth, card);
    if (true_end >= 0) ++join.true_overlap.ended[true_end];
    const int lane_end = deal_card(rule, lane, card);
    if (lane_end >= 0) ++join.lane_overlap.ended[lane_end];
  }
}

StretchJoiner::StretchJoiner(const DeckRule& rule, const HandState& hand,
                             uint32_t state, uint32_t length, int64_t trials)
    : rule_(rule), length_(length), trials_(trials) {
  HANDODDS_DCHECK(trials >= 1);
  out_.hand = hand;
  out_.state = state;
}

bool StretchJoiner::add(const LaneStore& lanes, const HandState* starts,
                        const StretchJoin* joins,
                        const StretchJoin& next_join) {
  for (int j = 0; j < lanes.count(); ++j) {
    if (out_.reached_end) return false;
    StretchJoin join = j == 0 ? next_join_ : joins[j];
    if (join_here_) {
      join = join_stretch(rule_, out_.hand, out_.state, length_, starts[j]);
    }
    if (!join.joined) {
      // The lane's tallies are of no use here, so the true hand deals the stretch itself, stopping
      // early if the batch's last trial ends in it.
      deal_until(rule_, out_.hand, out_.state, length_,
                 trials_ - out_.counts.trials(), out_.counts);
      out_.reached_end = out_.counts.trials() == trials_;
      if (out_.reached_end) return false;
      join_here_ = true;
      ++out_.dealt_again;
      ++out_.stretches;
      continue;
    }
    // Worked out in a copy, so that out_ stays at the stretch's start if the batch ends inside.
    // With 98 trials counted, 5 from the lane, 2 taken away and 1 added, the total is 102.
    TrialCounts with = out_.counts;
    with += lanes.counts(j);
    with -= join.lane_overlap;
    with += join.true_overlap;
    const int64_t ended = with.trials();
    const HandState hand = lanes.hand(j);
    // With the exact number of trials but cards in hand, the lane has dealt values past the
    // batch's end.
    if (ended > trials_ || (ended == trials_ && !hand.fresh())) {
      out_.reached_end = true;
      return false;
    }
    if (join.overlap == 0) {
      ++out_.met_at_start;
    } else {
      ++out_.met_later;
    }
    out_.counts = with;
    out_.hand = hand;
    out_.state = lanes.columns().state[j];
    ++out_.stretches;
    join_here_ = false;
    out_.reached_end = ended == trials_;
  }
  next_join_ = next_join;
  return !out_.reached_end;
}

}  // namespace handodds
