// The units of an x86-64 build: AVX-512, AVX2, SSE4.1 and the plain unit,
// each dealer built for its own instructions (see CMakeLists.txt).
#include "units/lane_units.h"

namespace handodds {

void deal_lanes_avx512(const DealPlan& plan, const DeckRule& rule,
                       const LaneColumns& columns, int first, int count,
                       uint32_t values);
void deal_lanes_avx512f(const DealPlan& plan, const DeckRule& rule,
                        const LaneColumns& columns, int first, int count,
                        uint32_t values);
void deal_lanes_avx2(const DealPlan& plan, const DeckRule& rule,
                     const LaneColumns& columns, int first, int count,
                     uint32_t values);
void deal_lanes_sse41(const DealPlan& plan, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values);

namespace {

bool cpu_has_avx512() {
  return __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi2");
}
bool cpu_has_avx512f() { return __builtin_cpu_supports("avx512f"); }
bool cpu_has_avx2() { return __builtin_cpu_supports("avx2"); }
bool cpu_has_sse41() { return __builtin_cpu_supports("sse4.1"); }
// AVX-512 with its byte instructions deals the decks of one mask word with
// two target cards or more in the mask, where it is faster than in the
// cards held (docs/benchmarks.md); AVX-512F alone has no byte operations
// for the cards held in 8-bit lanes.
constexpr LaneUnit kUnits[] = {
    {VectorUnit::kAvx512, 16, 2, 1, kHeldBytesMostTargets, deal_lanes_avx512,
     cpu_has_avx512},
    {VectorUnit::kAvx512f, 16, 2, -1, -1, deal_lanes_avx512f, cpu_has_avx512f},
    {VectorUnit::kAvx2, 8, 2, kHeldBytesMostTargets, kHeldBytesMostTargets,
     deal_lanes_avx2, cpu_has_avx2},
    {VectorUnit::kSse41, 4, 1, kHeldBytesMostTargets, kHeldBytesMostTargets,
     deal_lanes_sse41, cpu_has_sse41},
    kPlainUnit,
};

}  // namespace

const LaneUnit* lane_units(int& count) { return unit_list(kUnits, count); }

}  // namespace handodds
