#ifndef HANDODDS_LANES_SERIAL_DEALER_H_
#define HANDODDS_LANES_SERIAL_DEALER_H_

// The batch dealt one trial after another, as fast as plain code goes: for a
// processor without a vector unit on one thread, where it beats the lanes,
// and for the short runs of trials the lane engine deals before and after
// its rounds.

#include <cstdint>

#include "rule/hand_state.h"

namespace handodds {

// Deals exactly as deal_until() does, from any hand: until `values` values
// are dealt or `trials` trials have ended, whichever comes first, counting
// the trials that end into `counts`; `state` and `hand` end after the last
// value. Gives the values dealt.
uint64_t deal_serially(const DeckRule& rule, HandState& hand, uint32_t& state,
                       uint64_t values, int64_t trials, TrialCounts& counts);

// Deals from `hand` until `trials` trials have ended; gives the values taken.
inline uint64_t deal_trials_serially(const DeckRule& rule, HandState& hand,
                                     uint32_t& state, int64_t trials,
                                     TrialCounts& counts) {
  return deal_serially(rule, hand, state, UINT64_MAX, trials, counts);
}

}  // namespace handodds

#endif  // HANDODDS_LANES_SERIAL_DEALER_H_
