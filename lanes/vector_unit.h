#ifndef HANDODDS_LANES_VECTOR_UNIT_H_
#define HANDODDS_LANES_VECTOR_UNIT_H_

// The vector instructions the lanes run on. Every unit deals the very same
// cards; only the number of lanes side by side and the instructions taken
// differ.

#include <vector>

namespace handodds {

// kAvx512Vbmi2 is AVX-512F with AVX512BW and AVX512-VBMI2. kSse41, kNeon
// and kSimd128 (WebAssembly SIMD) are the units of 128 bits, four lanes a
// register; a build has one of them at most, for its architecture.
enum class VectorUnit {
  kNone,
  kAvx2,
  kAvx512,
  kAvx512Vbmi2,
  kSse41,
  kNeon,
  kSimd128
};

// Whether this build has the unit and the CPU runs it.
bool vector_unit_supported(VectorUnit unit);
// The best unit this build has that the CPU runs; kNone at the least.
VectorUnit best_vector_unit();
// Every unit this build has that the CPU runs, best first; kNone last.
std::vector<VectorUnit> supported_vector_units();
// Every unit this build has, whether the CPU runs it or not, best first;
// kNone last.
std::vector<VectorUnit> built_vector_units();
// The unit's name as a user chooses it ("plain", "avx2", ...).
const char* vector_unit_name(VectorUnit unit);

}  // namespace handodds

#endif  // HANDODDS_LANES_VECTOR_UNIT_H_
