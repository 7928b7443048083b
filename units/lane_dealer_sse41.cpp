// The lane dealer on SSE4.1: four lanes a register. Built with SSE4.1 and
// called only where the CPU has it (lane_units_x86_64.cpp).
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_128.h"

namespace handodds {

static_assert(unit_has<Lanes128>(kSse41Facts.lanes, kSse41Facts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_sse41(const DealPlan& plan, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values) {
  deal_lanes_with<Lanes128>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
