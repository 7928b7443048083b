// The units of a WebAssembly build with SIMD (-msimd128): the SIMD unit and
// the plain unit. A WebAssembly engine without SIMD refuses the whole
// module, so there is nothing to check at run time; a build for such
// engines has the plain unit alone (lane_units_other.cpp).
#include "units/lane_units.h"

namespace handodds {

void deal_lanes_simd128(const DealPlan& plan, const DeckRule& rule,
                        const LaneColumns& columns, int first, int count,
                        uint32_t values);

namespace {

constexpr LaneUnit kUnits[] = {
    {VectorUnit::kSimd128, kSimd128Facts, deal_lanes_simd128, every_cpu},
    kPlainUnit,
};

}  // namespace

const LaneUnit* lane_units(int& count) { return unit_list(kUnits, count); }

}  // namespace handodds
