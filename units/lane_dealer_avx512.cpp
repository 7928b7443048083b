// The lane dealer on AVX-512 with byte and funnel-shift instructions
// (AVX512BW and AVX512-VBMI2). Built with them and called only where the
// CPU has them (lane_units_x86_64.cpp).
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_avx512.h"

namespace handodds {

static_assert(unit_has<Avx512Lanes>(kAvx512Facts.lanes,
                                    kAvx512Facts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_avx512(const DealPlan& plan, const DeckRule& rule,
                       const LaneColumns& columns, int first, int count,
                       uint32_t values) {
  deal_lanes_with<Avx512Lanes>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
