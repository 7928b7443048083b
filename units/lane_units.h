#ifndef HANDODDS_UNITS_LANE_UNITS_H_
#define HANDODDS_UNITS_LANE_UNITS_H_

// The units' door: which units this build has and the CPU runs, the plan
// for a deck on one of them, and its dealer called (lane_dealer.cpp).
//
// Below it, the units a build has, one list per processor architecture
// (lane_units_x86_64.cpp, lane_units_aarch64.cpp, lane_units_wasm.cpp,
// lane_units_other.cpp, chosen by the build). Each
// unit's dealer is its own file, lane_dealer_<unit>.cpp, built for its own
// instructions and called only where the CPU has them; no other file names
// it.

#include <cstdint>
#include <vector>

#include "kernel/lane_columns.h"
#include "kernel/vector_unit.h"
#include "rule/hand_state.h"
#include "units/lane_unit_facts.h"

namespace handodds {

// Whether this build has the unit and the CPU runs it.
bool vector_unit_supported(VectorUnit unit);
// The best unit this build has that the CPU runs; kPlain at the least.
VectorUnit best_vector_unit();
// Every unit this build has that the CPU runs, best first; kPlain last.
std::vector<VectorUnit> supported_vector_units();
// Every unit this build has, whether the CPU runs it or not, best first;
// kPlain last.
std::vector<VectorUnit> built_vector_units();
// The unit's name as a user chooses it ("plain", "avx2", ...).
const char* vector_unit_name(VectorUnit unit);

// The plan for the deck on `unit` (the plain unit where the build lacks
// it). `asked` is 0 for the fastest layout: mask words while the deck fits
// in the few a unit shifts quickly, beyond that the cards held, whose test
// costs the same for every deck; and the cards held in narrow lanes for the
// decks the unit's entry names. Otherwise `asked` is kHeldCards or mask
// words, raised to those the deck needs (for the tests of every layout).
// The cards held are dealt as narrow as the unit can for the deck. Requires
// batch_parameters_valid(deck_size, target_count).
DealPlan plan_deal(VectorUnit unit, int32_t deck_size, int32_t target_count,
                   int asked);

// Deals `values` values in each of lanes [first, first + count) of
// `columns`, laid out as plan.layout, from the hands and generator states
// they hold. count is a multiple of plan.group; the plan's unit is
// supported by the CPU and was planned for this rule's deck.
void deal_lanes(const DealPlan& plan, const DeckRule& rule,
                const LaneColumns& columns, int first, int count,
                uint32_t values);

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
