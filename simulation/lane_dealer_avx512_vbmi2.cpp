// The lane dealer on AVX-512 with byte and funnel-shift instructions
// (AVX512BW and AVX512-VBMI2). This file alone is built with them enabled;
// deal_lanes calls it only where the CPU has them.
#include "simulation/lane_kernel.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VBMI2__)
#include "simulation/lane_unit_avx512.h"

namespace handodds {

void deal_lanes_avx512_vbmi2(int layout, const DeckRule& rule,
                             const LaneColumns& columns, int first, int count,
                             uint32_t values) {
  deal_lanes_with<Avx512Lanes>(layout, rule, columns, first, count, values);
}

}  // namespace handodds

#else

namespace handodds {

// Built without these instructions (another architecture): never called, as
// the CPU check reports them missing.
void deal_lanes_avx512_vbmi2(int layout, const DeckRule& rule,
                             const LaneColumns& columns, int first, int count,
                             uint32_t values) {
  deal_lanes_plain(layout, rule, columns, first, count, values);
}

}  // namespace handodds

#endif
