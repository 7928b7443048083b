// The units of an ARM64 build: NEON, which every ARM64 processor has, and
// the plain unit.
#include "units/lane_units.h"

namespace handodds {

void deal_lanes_neon(const DealPlan& plan, const DeckRule& rule,
                     const LaneColumns& columns, int first, int count,
                     uint32_t values);

namespace {

constexpr LaneUnit kUnits[] = {
    {VectorUnit::kNeon, kNeonFacts, deal_lanes_neon, every_cpu},
    kPlainUnit,
};

}  // namespace

const LaneUnit* lane_units(int& count) { return unit_list(kUnits, count); }

}  // namespace handodds
