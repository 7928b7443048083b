// The lane dealer on AVX2: eight lanes a register. Built with AVX2 and
// called only where the CPU has it (lane_units_x86_64.cpp).
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_avx2.h"

namespace handodds {

static_assert(unit_has<Avx2Lanes>(kAvx2Facts.lanes, kAvx2Facts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_avx2(const DealPlan& plan, const DeckRule& rule,
                     const LaneColumns& columns, int first, int count,
                     uint32_t values) {
  deal_lanes_with<Avx2Lanes>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
