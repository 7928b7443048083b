#ifndef HANDODDS_UNITS_UNIT_128_H_
#define HANDODDS_UNITS_UNIT_128_H_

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
// integer, where NEON shifts each lane by its own count. Tables are of
// sixteen bytes, looked up by one byte shuffle (kByteTables).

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

  // The instruction set's own operations: a shift right by a count kept as
  // the instruction takes it, a blend of bytes by a mask whose bytes are all
  // ones or all zeros, the unsigned minimum, on SSE an integer from a float
  // (2^n for n below 32 at least), and a look-up of bytes in a table of
  // sixteen (each byte of i below 16).
#if HANDODDS_128_SSE41
  using Count = __m128i;
  static Count count(uint32_t n) {
    return _mm_cvtsi32_si128(static_cast<int>(n));
  }
  static V srl_by(V a, Count n) { return (V)_mm_srl_epi32((__m128i)a, n); }
  static V blend(M m, V a, V b) {
    return (V)_mm_blendv_epi8((__m128i)b, (__m128i)a, (__m128i)m);
  }
  static V min(V a, V b) { return (V)_mm_min_epu32((__m128i)a, (__m128i)b); }
  static V integer_of(Floats f) { return (V)_mm_cvttps_epi32((__m128)f); }
  static V lookup_bytes(V t, V i) {
    return (V)_mm_shuffle_epi8((__m128i)t, (__m128i)i);
  }
#elif HANDODDS_128_NEON
  // A shift left by a negative count.
  using Count = int32x4_t;
  static Count count(uint32_t n) { return vdupq_n_s32(-static_cast<int>(n)); }
  static V srl_by(V a, Count n) { return vshlq_u32(a, n); }
  static V blend(M m, V a, V b) { return vbslq_u32(m, a, b); }
  static V min(V a, V b) { return vminq_u32(a, b); }
  static V lookup_bytes(V t, V i) {
    return vreinterpretq_u32_u8(
        vqtbl1q_u8(vreinterpretq_u8_u32(t), vreinterpretq_u8_u32(i)));
  }
#elif HANDODDS_128_WASM
  using Count = uint32_t;
  static Count count(uint32_t n) { return n; }
  // Clang 14's WebAssembly back end splits a shift by a count that is the
  // same in every lane into four scalar shifts (extracted and put back)
  // once the count's splat has been hoisted out of the loop, as it is in
  // every dealer. An empty asm statement on the count at the shift keeps
  // the splat beside it, and the shift one i32x4.shr_u.
  static V srl_by(V a, Count n) {
    __asm__ volatile("" : "+r"(n));
    return (V)wasm_u32x4_shr((v128_t)a, n);
  }
  static V blend(M m, V a, V b) {
    return (V)wasm_v128_bitselect((v128_t)a, (v128_t)b, (v128_t)m);
  }
  static V min(V a, V b) { return (V)wasm_u32x4_min((v128_t)a, (v128_t)b); }
  static V lookup_bytes(V t, V i) {
    return (V)wasm_i8x16_swizzle((v128_t)t, (v128_t)i);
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
  template <int n>
  static V srli(V a) {
    return a >> n;
  }
  template <int n>
  static V slli(V a) {
    return a << n;
  }
#if HANDODDS_128_NEON
  // NEON shifts each lane by its own count; one of 32 or more shifts every
  // bit out.
  static V bit(V n) { return vshlq_u32(set1(1), vreinterpretq_s32_u32(n)); }
  static V bit_or_zero(V n) { return bit(vminq_u32(n, set1(32))); }
#elif HANDODDS_128_WASM
  // 2^n by a byte look-up: n in each byte of its lane, less 8 a byte up;
  // the byte where that leaves 0 to 7 gets 1 shifted by it, the others 0
  // (the look-up's entries 8 to 15 are 0, and it gives 0 from index 16 on,
  // where the bytes below n's land). The unsigned conversion of the float
  // 2^n takes a browser some ten instructions, this one four.
  static V bit(V n) {
    const V offsets = set1(0x18100800u);
    const V powers = {0x08040201u, 0x80402010u, 0, 0};
    return lookup_bytes(powers, (V)((Bytes)spread_bytes(n) - (Bytes)offsets));
  }
  static V bit_or_zero(V n) { return bit(n) & (V)((n & ~31u) == 0); }
#else
  // 2^n as a float, converted: the float's exponent is n + 127. 2^31
  // converts to 1 << 31 as well, the "integer indefinite" of SSE.
  static V bit(V n) { return integer_of((Floats)((n + 127) << 23)); }
  static V bit_or_zero(V n) { return bit(n) & (V)((n & ~31u) == 0); }
#endif
  static M eq(V a, V b) { return (M)(a == b); }
  // Every value compared is below 2^31, so the signed compare serves.
  static M lt(V a, V b) { return (M)((Signed)a < (Signed)b); }
  static M none(V a, V b) { return (M)((a & b) == 0); }
  static M some_where(M m, V a, V b) { return m & ~none(a, b); }
  static M mand(M a, M b) { return a & b; }
  static V select(M m, V a, V b) { return blend(m, a, b); }
  static V add_where(M m, V a, V b) { return a + (b & m); }
  static V add_bit_where(M m, V a, V n) { return a + (bit(n) & m); }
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

  // The cards held in lanes of 8 bits (held_bytes.h), with the operations
  // here.
  using Narrow = Lanes128;
  typedef uint16_t Half __attribute__((vector_size(16)));
  static V widen_low(Half a) {
    return (V)__builtin_shufflevector(a, Half{}, 0, 8, 1, 8, 2, 8, 3, 8);
  }
  static V widen_high(Half a) {
    return (V)__builtin_shufflevector(a, Half{}, 4, 8, 5, 8, 6, 8, 7, 8);
  }
  static Bytes blend_bytes(Bytes m, Bytes a, Bytes b) {
    return (Bytes)blend((M)m, (V)a, (V)b);
  }
  // The low bytes of a's 16-bit lanes and b's (narrow_bytes, below) and
  // back.
  static Half widen_bytes_low(Bytes a) {
    return (Half)__builtin_shufflevector(a, Bytes{}, 0, 16, 1, 16, 2, 16, 3, 16,
                                         4, 16, 5, 16, 6, 16, 7, 16);
  }
  static Half widen_bytes_high(Bytes a) {
    return (Half)__builtin_shufflevector(a, Bytes{}, 8, 16, 9, 16, 10, 16, 11,
                                         16, 12, 16, 13, 16, 14, 16, 15, 16);
  }
#if HANDODDS_128_SSE41
  static constexpr bool kQuotientIn32 = false;
  // Every lane narrowed is below 2^16 (to bytes, below 256), so the
  // saturating packs serve.
  static Half narrow(V a, V b) {
    return (Half)_mm_packus_epi32((__m128i)a, (__m128i)b);
  }
  static Bytes narrow_bytes(Half a, Half b) {
    return (Bytes)_mm_packus_epi16((__m128i)a, (__m128i)b);
  }
  static Half mulhi(Half a, Half b) {
    return (Half)_mm_mulhi_epu16((__m128i)a, (__m128i)b);
  }
  static Bytes subs_bytes(Bytes a, Bytes b) {
    return (Bytes)_mm_subs_epu8((__m128i)a, (__m128i)b);
  }
  // The byte shuffle reads an index's low four bits.
  static Bytes lookup_low_nibble(Bytes t, Bytes i) {
    return (Bytes)_mm_shuffle_epi8((__m128i)t, (__m128i)i);
  }
#elif HANDODDS_128_NEON
  static constexpr bool kQuotientIn32 = false;
  static Half narrow(V a, V b) {
    return vuzp1q_u16(vreinterpretq_u16_u32(a), vreinterpretq_u16_u32(b));
  }
  static Bytes narrow_bytes(Half a, Half b) {
    return vuzp1q_u8(vreinterpretq_u8_u16(a), vreinterpretq_u8_u16(b));
  }
  static Half mulhi(Half a, Half b) {
    const uint32x4_t lo = vmull_u16(vget_low_u16(a), vget_low_u16(b));
    const uint32x4_t hi = vmull_high_u16(a, b);
    return vuzp2q_u16(vreinterpretq_u16_u32(lo), vreinterpretq_u16_u32(hi));
  }
  static Bytes subs_bytes(Bytes a, Bytes b) { return vqsubq_u8(a, b); }
  // The table look-up gives 0 for an index of 16 or more.
  static Bytes lookup_low_nibble(Bytes t, Bytes i) {
    return vqtbl1q_u8(t, i & 15);
  }
#elif HANDODDS_128_WASM
  // No high multiply of 16-bit lanes: a widening multiply and a shuffle
  // cost more than two 32-bit multiplies and a narrowing.
  static constexpr bool kQuotientIn32 = true;
  // Every lane narrowed is below 2^16 (to bytes, below 256), so the
  // saturating narrows serve.
  static Half narrow(V a, V b) {
    return (Half)wasm_u16x8_narrow_i32x4((v128_t)a, (v128_t)b);
  }
  static Bytes narrow_bytes(Half a, Half b) {
    return (Bytes)wasm_u8x16_narrow_i16x8((v128_t)a, (v128_t)b);
  }
  static Half mulhi(Half a, Half b) {
    const V lo = (V)wasm_u32x4_extmul_low_u16x8((v128_t)a, (v128_t)b);
    const V hi = (V)wasm_u32x4_extmul_high_u16x8((v128_t)a, (v128_t)b);
    return __builtin_shufflevector((Half)lo, (Half)hi, 1, 3, 5, 7, 9, 11, 13,
                                   15);
  }
  static Bytes subs_bytes(Bytes a, Bytes b) {
    return (Bytes)wasm_u8x16_sub_sat((v128_t)a, (v128_t)b);
  }
  // The swizzle gives 0 for an index of 16 or more.
  static Bytes lookup_low_nibble(Bytes t, Bytes i) {
    return (Bytes)wasm_i8x16_swizzle((v128_t)t, (v128_t)(i & 15));
  }
#endif

  static constexpr bool kByteTables = true;
  using ByteTable = V;
  static ByteTable byte_table(const uint8_t* t) {
    ByteTable a;
    std::memcpy(&a, t, sizeof a);
    return a;
  }
};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_UNITS_UNIT_128_H_
