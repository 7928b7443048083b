#ifndef HANDODDS_UNITS_LANE_UNITS_H_
#define HANDODDS_UNITS_LANE_UNITS_H_

// The units a build has, one list per processor architecture
// (lane_units_x86_64.cpp, lane_units_aarch64.cpp, lane_units_wasm.cpp,
// lane_units_other.cpp, chosen by the build). Each
// unit's dealer is its own file, lane_dealer_<unit>.cpp, built for its own
// instructions and called only where the CPU has them; no other file names
// it.

#include <cstdint>

#include "kernel/lane_dealer.h"
#include "kernel/vector_unit.h"
#include "rule/hand_state.h"

namespace handodds {

// A unit's dealer: deal_lanes() with the unit chosen.
using DealLanes = void (*)(const DealPlan& plan, const DeckRule& rule,
                           const LaneColumns& columns, int first, int count,
                           uint32_t values);

struct LaneUnit {
  VectorUnit unit;
  int lanes;            // 32-bit lanes a register
  int most_mask_words;  // mask words at most before the cards held deal
                        // faster
  // The most target cards of the decks it deals in 8-bit lanes of cards
  // held (-1: none), of those a mask word holds and of the larger ones.
  int bytes_most_targets_in_a_word;
  int bytes_most_targets;
  DealLanes deal;         // the unit's dealer
  bool (*cpu_runs_it)();  // whether this CPU has the instructions
};

// The units of this build, best first; the last is the plain unit, which
// every CPU runs. Sets `count` to their number.
const LaneUnit* lane_units(int& count);

// The plain unit, the last of every build's list.
void deal_lanes_plain(const DealPlan& plan, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values);
inline bool every_cpu() { return true; }
inline constexpr LaneUnit kPlainUnit = {VectorUnit::kPlain, 1,        2, -1, -1,
                                        deal_lanes_plain,   every_cpu};

// A list's first element and, in `count`, its length.
template <int N>
const LaneUnit* unit_list(const LaneUnit (&units)[N], int& count) {
  count = N;
  return units;
}

}  // namespace handodds

#endif  // HANDODDS_UNITS_LANE_UNITS_H_
