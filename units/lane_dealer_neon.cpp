// The lane dealer on NEON: four lanes a register. Every ARM64 processor has
// it (lane_units_aarch64.cpp).
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_128.h"

namespace handodds {

static_assert(unit_has<Lanes128>(kNeonFacts.lanes, kNeonFacts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_neon(const DealPlan& plan, const DeckRule& rule,
                     const LaneColumns& columns, int first, int count,
                     uint32_t values) {
  deal_lanes_with<Lanes128>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
