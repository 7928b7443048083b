#ifndef HANDODDS_LANES_LANE_STORE_H_
#define HANDODDS_LANES_LANE_STORE_H_

// The lanes' columns (kernel/lane_columns.h) with storage of their own: the
// engine's lanes between calls to the dealer, and each lane's hand and
// tallies read and written one lane at a time.

#include <cstdint>
#include <vector>

#include "kernel/lane_columns.h"
#include "rule/hand_state.h"

namespace handodds {

// Owns the columns of `count` lanes, all with fresh hands, in `layout`
// (1..kMaxMaskWords mask words, or kHeldCards).
class LaneStore {
 public:
  LaneStore(int count, int layout);
  int count() const { return count_; }
  const LaneColumns& columns() const { return columns_; }

  HandState hand(int lane) const;
  void set_hand(int lane, const HandState& hand);
  TrialCounts counts(int lane) const;

 private:
  void set_hands_fresh();

  int count_;
  int layout_;
  std::vector<uint32_t> storage_;
  LaneColumns columns_;
};

}  // namespace handodds

#endif  // HANDODDS_LANES_LANE_STORE_H_
