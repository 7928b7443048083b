// The lane dealer on AVX-512F. This file alone is built with AVX-512F
// enabled; deal_lanes calls it only where the CPU has AVX-512F.
#include "simulation/lane_kernel.h"

#if defined(__AVX512F__)
#include "simulation/lane_unit_avx512.h"

namespace handodds {

void deal_lanes_avx512(int layout, const DeckRule& rule,
                       const LaneColumns& columns, int first, int count,
                       uint32_t values) {
  deal_lanes_with<Avx512Lanes>(layout, rule, columns, first, count, values);
}

}  // namespace handodds

#else

namespace handodds {

// Built without AVX-512F (another architecture): never called, as the CPU
// check reports no AVX-512F.
void deal_lanes_avx512(int layout, const DeckRule& rule,
                       const LaneColumns& columns, int first, int count,
                       uint32_t values) {
  deal_lanes_plain(layout, rule, columns, first, count, values);
}

}  // namespace handodds

#endif
