#ifndef HANDODDS_KERNEL_VECTOR_UNIT_H_
#define HANDODDS_KERNEL_VECTOR_UNIT_H_

// The vector instructions the lanes run on. Every unit deals the very same
// cards; only the number of lanes side by side and the instructions taken
// differ. Which units a build has and the CPU runs is the units' to say
// (units/lane_units.h).

namespace handodds {

// Each unit is named after the setting that chooses it (vector_unit_name()
// in units/lane_units.h):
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

}  // namespace handodds

#endif  // HANDODDS_KERNEL_VECTOR_UNIT_H_
