#ifndef HANDODDS_LANES_UNIT_128_H_
#define HANDODDS_LANES_UNIT_128_H_

// The 128-bit vector operations for lane_kernel.h: four lanes a register,
// for the instruction sets of 128 bits: SSE4.1 (x86-64 processors without
// AVX2), NEON (ARM64) and WebAssembly SIMD. They are written once in the
// compiler's own vector types (GCC and Clang), whose arithmetic, compares
// and byte shuffles each instruction set has; the few operations those
// types cannot say well come from one small table per instruction set
// below. Each file that includes it is built for one of them
// (lane_dealer_sse41.cpp, lane_dealer_neon.cpp, lane_dealer_simd128.cpp);
// like the kernel, everything here has internal linkage.
//
// What a 128-bit unit lacks beside AVX2: SSE4.1 and WebAssembly SIMD shift
// every lane by the same count only. The kernel's shifts by a count are the
// same in every lane (srl_by); its bits 1 << n, of a card or of a tally
// counter, are made from a float's exponent there, 2^n converted to an
// integer, where NEON shifts each lane by its own count. Tables are looked up
// by bytes: two registers of four words, eight words a table.

#include <cstdint>
#include <cstring>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#define HANDODDS_128_SSE41 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define HANDODDS_128_NEON 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define HANDODDS_128_WASM 1
#else
#error "unit_128.h needs a file built with SSE4.1, NEON or WebAssembly SIMD"
#endif

namespace handodds {
namespace {

struct Lanes128 {
  typedef uint32_t V __attribute__((vector_size(16)));
  typedef int32_t Signed __attribute__((vector_size(16)));
  typedef uint8_t Bytes __attribute__((vector_size(16)));
  typedef float Floats __attribute__((vector_size(16)));
  using M = V;  // all ones in a lane that is set
  static constexpr int kLanes = 4;

  // The instruction set's own operations: a blend of bytes by a mask whose
  // bytes are all ones or all zeros, the unsigned minimum, an integer from
  // a float (2^n for n below 32 at least), and a look-up of each lane's four
  // bytes in a table of 32 (byte indices `bytes`, below 32, of word i % 8).
#if HANDODDS_128_SSE41
  static V blend(M m, V a, V b) {
    return (V)_mm_blendv_epi8((__m128i)b, (__m128i)a, (__m128i)m);
  }
  static V min(V a, V b) { return (V)_mm_min_epu32((__m128i)a, (__m128i)b); }
  static V integer_of(Floats f) { return (V)_mm_cvttps_epi32((__m128)f); }
  // A byte shuffle reads the low four bits of each index: both halves are
  // read, and the lane takes the high one where bit 2 of i is set.
  static V lookup_bytes(V lo, V hi, Bytes bytes, V i) {
    const __m128 from_lo =
        (__m128)_mm_shuffle_epi8((__m128i)lo, (__m128i)bytes);
    const __m128 from_hi =
        (__m128)_mm_shuffle_epi8((__m128i)hi, (__m128i)bytes);
    return (V)_mm_blendv_ps(from_lo, from_hi, (__m128)(i << 29));
  }
#elif HANDODDS_128_NEON
  static V blend(M m, V a, V b) { return vbslq_u32(m, a, b); }
  static V min(V a, V b) { return vminq_u32(a, b); }
  static V lookup_bytes(V lo, V hi, Bytes bytes, V /*i*/) {
    const uint8x16x2_t table = {
        {vreinterpretq_u8_u32(lo), vreinterpretq_u8_u32(hi)}};
    return vreinterpretq_u32_u8(vqtbl2q_u8(table, bytes));
  }
#elif HANDODDS_128_WASM
  static V blend(M m, V a, V b) {
    return (V)wasm_v128_bitselect((v128_t)a, (v128_t)b, (v128_t)m);
  }
  static V min(V a, V b) { return (V)wasm_u32x4_min((v128_t)a, (v128_t)b); }
  // The unsigned conversion, whose 2^31 is 1 << 31.
  static V integer_of(Floats f) {
    return (V)wasm_u32x4_trunc_sat_f32x4((v128_t)f);
  }
  // A swizzle gives 0 for every index of 16 or more.
  static V lookup_bytes(V lo, V hi, Bytes bytes, V /*i*/) {
    const Bytes sixteen = {16, 16, 16, 16, 16, 16, 16, 16,
                           16, 16, 16, 16, 16, 16, 16, 16};
    return (V)wasm_v128_or(
        wasm_i8x16_swizzle((v128_t)lo, (v128_t)bytes),
        wasm_i8x16_swizzle((v128_t)hi, (v128_t)(bytes - sixteen)));
  }
#endif

  static V load(const uint32_t* p) {
    V a;
    std::memcpy(&a, p, sizeof a);
    return a;
  }
  static void store(uint32_t* p, V a) { std::memcpy(p, &a, sizeof a); }
  static V set1(uint32_t a) { return V{a, a, a, a}; }
  static V add(V a, V b) { return a + b; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static V and_(V a, V b) { return a & b; }
  static V xor_(V a, V b) { return a ^ b; }
  using Count = uint32_t;
  static Count count(uint32_t n) { return n; }
  static V srl_by(V a, Count n) { return a >> n; }
  template <int n>
  static V srli(V a) {
    return a >> n;
  }
  template <int n>
  static V slli(V a) {
    return a << n;
  }
#if HANDODDS_128_NEON
  // A count of 32 or more shifts every bit out.
  static V power_of_two(V n) {
    return vshlq_u32(set1(1), vreinterpretq_s32_u32(vminq_u32(n, set1(32))));
  }
  static V bit(V n) { return power_of_two(n); }
#else
  // 2^n as a float, for n below 32, converted: the float's exponent is
  // n + 127. 2^31 converts to 1 << 31 as well, the "integer indefinite"
  // of SSE and the largest unsigned value in WebAssembly.
  static V power_of_two(V n) { return integer_of((Floats)((n + 127) << 23)); }
  static V bit(V n) { return power_of_two(n) & (V)((n & ~31u) == 0); }
#endif
  static M eq(V a, V b) { return (M)(a == b); }
  // Every value compared is below 2^31, so the signed compare serves.
  static M lt(V a, V b) { return (M)((Signed)a < (Signed)b); }
  static M none(V a, V b) { return (M)((a & b) == 0); }
  static M some_where(M m, V a, V b) { return m & ~none(a, b); }
  static M mand(M a, M b) { return a & b; }
  static V select(M m, V a, V b) { return blend(m, a, b); }
  static V add_where(M m, V a, V b) { return a + (b & m); }
  static V add_bit_where(M m, V a, V n) { return a + (power_of_two(n) & m); }
  static V ones_where(M m, V a) { return a | m; }
  static V or_unless(M m, V a, V b) { return (a | b) & ~m; }

  // The held cards take a card by a byte blend, which needs no shift.
  static constexpr bool kSlotWrite = true;
  static M bytes_equal(V a, V b) { return (M)((Bytes)a == (Bytes)b); }
  static V select_bytes(M m, V a, V b) { return blend(m, a, b); }
  // The lowest byte of a in each byte of its lane: one byte shuffle.
  static V spread_bytes(V a) {
    const Bytes b = (Bytes)a;
    return (V)__builtin_shufflevector(b, b, 0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8,
                                      12, 12, 12, 12);
  }
  static M no_byte_equal(V a, V b, V c) {
    const Bytes x = (Bytes)c;
    return (M)((V)(((Bytes)a == x) | ((Bytes)b == x)) == 0);
  }

  // A look-up reads the index's low three bits: eight words a table, in two
  // registers, read by the four bytes of the word.
  static constexpr uint32_t kTableWords = 8;
  struct T {
    V lo, hi;
  };
  static T table(const uint32_t* t) { return {load(t), load(t + 4)}; }
  static V lookup(T t, V i) {
    return lookup_bytes(t.lo, t.hi,
                        (Bytes)((i & 7) * 0x04040404u + 0x03020100u), i);
  }
};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_LANES_UNIT_128_H_
