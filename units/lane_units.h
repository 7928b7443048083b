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
#include "units/lane_unit_facts.h"

namespace handodds {

// A unit's dealer: deal_lanes() with the unit chosen.
using DealLanes = void (*)(const DealPlan& plan, const DeckRule& rule,
                           const LaneColumns& columns, int first, int count,
                           uint32_t values);

struct LaneUnit {
  VectorUnit unit;
  UnitFacts facts;        // stated in lane_unit_facts.h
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
inline constexpr LaneUnit kPlainUnit = {VectorUnit::kPlain, kPlainFacts,
                                        deal_lanes_plain, every_cpu};

// A list's first element and, in `count`, its length.
template <int N>
const LaneUnit* unit_list(const LaneUnit (&units)[N], int& count) {
  count = N;
  return units;
}

}  // namespace handodds

#endif  // HANDODDS_UNITS_LANE_UNITS_H_
