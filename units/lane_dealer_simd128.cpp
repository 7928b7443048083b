// The lane dealer on WebAssembly SIMD: four lanes a register. Built with
// -msimd128, which a WebAssembly engine either runs or refuses to load, so
// a build with it has this unit alone besides the plain one
// (lane_units_wasm.cpp).
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_128.h"

namespace handodds {

static_assert(unit_has<Lanes128>(kSimd128Facts.lanes, kSimd128Facts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_simd128(const DealPlan& plan, const DeckRule& rule,
                        const LaneColumns& columns, int first, int count,
                        uint32_t values) {
  deal_lanes_with<Lanes128>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
