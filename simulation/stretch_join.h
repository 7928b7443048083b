#ifndef HANDODDS_SIMULATION_STRETCH_JOIN_H_
#define HANDODDS_SIMULATION_STRETCH_JOIN_H_

// Joining stretches of the stream dealt apart. A lane starts its stretch
// with a fresh hand, though the batch's trial in progress may reach into
// the stretch. The true hand (the end of the stretch before) and the lane's
// fresh hand are dealt on side by side, value for value, until they hold the
// same cards: from that value on the two deal the same trials, so the lane's
// tallies from there are the batch's own. What the two dealt before they
// met is the overlap: the true dealer's trials are added, the lane's taken
// away.

#include <cstdint>

#include "simulation/hand_state.h"
#include "simulation/lane_dealer.h"

namespace handodds {

struct StretchJoin {
  bool joined = false;       // the two met within the stretch
  uint32_t overlap = 0;      // values dealt before they met
  TrialCounts true_overlap;  // trials the true hand ended before they met
  TrialCounts lane_overlap;  // trials the lane's hand ended before they met
};

// Joins a stretch of `length` values that a lane dealt from `lane_hand`
// (fresh, or the hand its warm-up left), given the true hand and the
// generator state at its start.
StretchJoin join_stretch(const DeckRule& rule, const HandState& true_hand,
                         uint32_t state, uint32_t length,
                         const HandState& lane_hand = HandState());

// Where a run of stretches leaves the batch.
struct JoinedStretches {
  TrialCounts counts;  // trials ended in the stretches
  HandState hand;      // the hand after the last value
  uint32_t state = 0;  // the generator state after the last value
  // How the joins went, for the tests.
  int met_at_start = 0;  // the true hand was fresh where the stretch began
  int met_later = 0;     // the two met after some values of overlap
  int dealt_again = 0;   // the two never met; the stretch was dealt again
};

// Joins `lanes`' stretches of `length` values, lane i dealt from value
// i * length on from starts[i], lane 0 from a fresh hand at a trial's start.
// joins[i] (i >= 1) joins lane i to lane i - 1 as lane i - 1 ended. A
// stretch whose join failed is dealt again from the true hand, and the next
// joined anew.
JoinedStretches join_stretches(const DeckRule& rule, const LaneStore& lanes,
                               const HandState* starts,
                               const StretchJoin* joins, uint32_t length);

}  // namespace handodds

#endif  // HANDODDS_SIMULATION_STRETCH_JOIN_H_
