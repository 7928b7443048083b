// The units of an x86-64 build: AVX-512, AVX2, SSE4.1 and the plain unit,
// each dealer built for its own instructions (see CMakeLists.txt).
#include "units/lane_units.h"

namespace handodds {

// Declared outside the unnamed namespace below, since each must link to a definition in another
// file. Taking their addresses here runs none of their instructions.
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

// All three must hold, matching what unit_avx512.h needs for its byte and funnel-shift forms; a
// missing one would mean an illegal instruction. A CPU with AVX512F and AVX512BW but not VBMI2
// fails here and passes cpu_has_avx512f().
bool cpu_has_avx512() {
  return __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi2");
}
bool cpu_has_avx512f() { return __builtin_cpu_supports("avx512f"); }
bool cpu_has_avx2() { return __builtin_cpu_supports("avx2"); }
bool cpu_has_sse41() { return __builtin_cpu_supports("sse4.1"); }
// The tests overlap: a CPU with AVX2 passes the SSE4.1 test too, so the order ranks the units.
constexpr LaneUnit kUnits[] = {
    {VectorUnit::kAvx512, kAvx512Facts, deal_lanes_avx512, cpu_has_avx512},
    {VectorUnit::kAvx512f, kAvx512fFacts, deal_lanes_avx512f, cpu_has_avx512f},
    {VectorUnit::kAvx2, kAvx2Facts, deal_lanes_avx2, cpu_has_avx2},
    {VectorUnit::kSse41, kSse41Facts, deal_lanes_sse41, cpu_has_sse41},
    kPlainUnit,
};

}  // namespace

// Sets `count` to 5, taken from the array's length.
const LaneUnit* lane_units(int& count) { return unit_list(kUnits, count); }

}  // namespace handodds
