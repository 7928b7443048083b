// The lane dealer on AVX-512F: sixteen lanes a register. Built with
// AVX-512F and called only where the CPU has it (lane_units_x86_64.cpp).
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_avx512.h"

namespace handodds {

static_assert(unit_has<Avx512Lanes>(kAvx512fFacts.lanes,
                                    kAvx512fFacts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_avx512f(const DealPlan& plan, const DeckRule& rule,
                        const LaneColumns& columns, int first, int count,
                        uint32_t values) {
  deal_lanes_with<Avx512Lanes>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
