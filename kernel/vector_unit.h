#ifndef HANDODDS_KERNEL_VECTOR_UNIT_H_
#define HANDODDS_KERNEL_VECTOR_UNIT_H_

// The vector instructions the lanes run on. Every unit deals the very same
// cards; only the number of lanes side by side and the instructions taken
// differ.

#include <vector>

namespace handodds {

// Each unit is named after the setting that chooses it (vector_unit_name):
// kAvx512f is AVX-512F alone, kAvx512 AVX-512F with AVX512BW and
// AVX512-VBMI2, kPlain no vector instructions. kSse41, kNeon and kSimd128
// (WebAssembly SIMD) are the units of 128 bits, four lanes a register; a
// build has one of them at most, for its architecture.
enum class VectorUnit {
  kPlain,
  kAvx2,
  kAvx512f,
  kAvx512,
  kSse41,
  kNeon,
  kSimd128
};

// Whether this build has the unit and the CPU runs it.
bool vector_unit_supported(VectorUnit unit);
// The best unit this build has that the CPU runs; kPlain at the least.
VectorUnit best_vector_unit();
// Every unit this build has that the CPU runs, best first; kPlain last.
std::vector<VectorUnit> supported_vector_units();
// Every unit this build has, whether the CPU runs it or not, best first;
// kPlain last.
std::vector<VectorUnit> built_vector_units();
// The unit's name as a user chooses it ("plain", "avx2", ...).
const char* vector_unit_name(VectorUnit unit);

}  // namespace handodds

#endif  // HANDODDS_KERNEL_VECTOR_UNIT_H_
