#ifndef HANDODDS_SIMULATION_LANE_DEALER_H_
#define HANDODDS_SIMULATION_LANE_DEALER_H_

// Many dealers in lockstep: each lane of a vector register deals its own
// stretch of the stream with its own generator state, one value per step,
// branch-free, and adds the trials that end in it to its own tallies. A
// lane knows nothing of where its stretch lies; joining the stretches into
// the one stream of the batch is stretch_join's work.

#include <cstdint>
#include <vector>

#include "simulation/hand_state.h"

namespace handodds {

// The vector instructions the lanes run on; every choice deals the very same
// cards, only the number of lanes side by side differs.
enum class VectorUnit { kNone, kAvx2, kAvx512 };

bool vector_unit_supported(VectorUnit unit);
VectorUnit best_vector_unit();

// Lanes in columns: element i of each array belongs to lane i.
struct LaneColumns {
  uint32_t* state;  // generator state before the lane's first value; after
                    // dealing, the state after its last value
  uint32_t* info;   // HandState::info
  uint32_t* mask[kMaxMaskWords];  // HandState::mask[w]
  uint32_t* ended[7];  // trials ended, by target count; dealing adds to them
};

// Owns the columns of `count` lanes.
class LaneStore {
 public:
  explicit LaneStore(int count);
  int count() const { return count_; }
  const LaneColumns& columns() const { return columns_; }

  HandState hand(int lane) const;
  void set_hand(int lane, const HandState& hand);
  TrialCounts counts(int lane) const;

 private:
  int count_;
  std::vector<uint32_t> storage_;
  LaneColumns columns_;
};

// Registers dealt in turn, so that one step's latency hides behind the
// others'. Four measured best for every mask width, the wide masks' spills
// notwithstanding.
constexpr int registers_interleaved(int /*mask_words*/) { return 4; }

// Lanes dealt side by side by one call of the dealer: the vector's lanes
// times the registers interleaved.
int lane_group_size(VectorUnit unit, int mask_words);

// Deals `values` values in each of lanes [first, first + count) of
// `columns`, from the hands and generator states they hold. count is a
// multiple of lane_group_size(unit, mask_words); mask_words (1..7) covers
// the deck; unit is supported by the CPU.
void deal_lanes(VectorUnit unit, int mask_words, const DeckRule& rule,
                const LaneColumns& columns, int first, int count,
                uint32_t values);

// The per-unit dealers behind deal_lanes, each built for its instructions.
void deal_lanes_plain(int mask_words, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values);
void deal_lanes_avx2(int mask_words, const DeckRule& rule,
                     const LaneColumns& columns, int first, int count,
                     uint32_t values);
void deal_lanes_avx512(int mask_words, const DeckRule& rule,
                       const LaneColumns& columns, int first, int count,
                       uint32_t values);

}  // namespace handodds

#endif  // HANDODDS_SIMULATION_LANE_DEALER_H_
