#ifndef HANDODDS_LANES_STRETCH_JOIN_H_
#define HANDODDS_LANES_STRETCH_JOIN_H_

// Joining stretches of the stream dealt apart. A lane starts its stretch
// with a fresh hand (or the one a warm-up left), though the batch's trial in
// progress may reach into the stretch. The true hand (the end of the stretch
// before) and the lane's fresh hand are dealt on side by side, value for value,
// until they hold the same cards: from that value on the two deal the same
// trials, so the lane's tallies from there are the batch's own. What the two
// dealt before they met is the overlap: the true dealer's trials are added, the
// lane's taken away.

#include <cstdint>

#include "lanes/lane_store.h"
#include "rule/hand_state.h"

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
  TrialCounts counts;  // trials ended in the stretches kept
  HandState hand;      // the hand after the last value kept
  uint32_t state = 0;  // the generator state after the last value kept
  int stretches = 0;   // stretches kept whole
  // The batch's end was reached: its last trial ended with the last value
  // kept, or it ends within the stretch after those kept.
  bool reached_end = false;
  // How the joins went, for the tests.
  int met_at_start = 0;  // the lane held the true hand where it began
  int met_later = 0;     // the two met after some values of overlap
  int dealt_again = 0;   // the two never met; the stretch was dealt again
};

// Joins stretches of `length` values into the batch's stream, a group of
// lanes at a time, in stream order, up to the batch's end: the groups can
// then be dealt in any order and forgotten once joined.
class StretchJoiner {
 public:
  // The stretches start at generator state `state`, where the batch holds
  // `hand`; the batch ends after `trials` more trials (at least 1).
  StretchJoiner(const DeckRule& rule, const HandState& hand, uint32_t state,
                uint32_t length, int64_t trials);

  // Joins the next lanes' stretches, lane j dealt from starts[j]. joins[j]
  // (j >= 1) joins lane j to lane j - 1 as lane j - 1 ended; next_join joins
  // the next group's first lane to the last of these (unused after the
  // round's last lane). The first lane of all is joined here, to the hand
  // the joiner started with. A stretch whose join failed is dealt again from
  // the true hand, and the next joined anew. Gives false once the batch's end
  // is reached: the stretch in which it ends is not kept, nor any after.
  bool add(const LaneStore& lanes, const HandState* starts,
           const StretchJoin* joins, const StretchJoin& next_join);

  const JoinedStretches& joined() const { return out_; }

 private:
  const DeckRule& rule_;
  uint32_t length_;
  int64_t trials_;
  JoinedStretches out_;
  StretchJoin next_join_;  // joins the next lane to the last one kept
  // Set while the next lane's join must be worked out here, from the true
  // hand: before the first lane, and after a stretch dealt again, whose
  // lane's end the precomputed join started from was not the true one.
  bool join_here_ = true;
};

}  // namespace handodds

#endif  // HANDODDS_LANES_STRETCH_JOIN_H_
