#ifndef HANDODDS_UNITS_UNIT_AVX2_H_
#define HANDODDS_UNITS_UNIT_AVX2_H_

// The AVX2 vector operations for lane_kernel.h: eight lanes a register.
// Only lane_dealer_avx2.cpp, built with AVX2, includes it; like the kernel,
// everything here has internal linkage.

#if !defined(__AVX2__)
#error "unit_avx2.h needs a file built with AVX2"
#endif

#include <immintrin.h>

#include <cstdint>

#include "kernel/lane_columns.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

struct Avx2Lanes {
  using V = __m256i;
  using M = __m256i;  // all ones in a lane that is set
  static constexpr int kLanes = 8;

  static V load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void store(uint32_t* p, V a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
  }
  static V set1(uint32_t a) { return _mm256_set1_epi32(static_cast<int>(a)); }
  // m ? b : a. GCC 12 turns the blend intrinsic into "each byte of m below
  // zero ? b : a" and builds that condition with one compare more a step.
  static V blend(V a, V b, M m) {
    V r;
    __asm__("vpblendvb %3, %2, %1, %0" : "=x"(r) : "x"(a), "x"(b), "x"(m));
    return r;
  }
  static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V mul(V a, V b) { return _mm256_mullo_epi32(a, b); }
  // The held cards take a card by a byte blend, which needs no shift.
  static constexpr bool kSlotWrite = true;
  static M bytes_equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V select_bytes(M m, V a, V b) { return blend(b, a, m); }
  // The lowest byte of a in each byte of its lane: one byte shuffle.
  static V spread_bytes(V a) {
    const V lowest =
        _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0,
                         0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm256_shuffle_epi8(a, lowest);
  }
  static M no_byte_equal(V a, V b, V c) {
    const V equal =
        _mm256_or_si256(_mm256_cmpeq_epi8(a, c), _mm256_cmpeq_epi8(b, c));
    return _mm256_cmpeq_epi32(equal, _mm256_setzero_si256());
  }
  static V and_(V a, V b) { return _mm256_and_si256(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
  static V min(V a, V b) { return _mm256_min_epu32(a, b); }
  using Count = V;
  static Count count(uint32_t n) { return set1(n); }
  static V srl_by(V a, Count n) { return _mm256_srlv_epi32(a, n); }
  static V bit(V n) { return _mm256_sllv_epi32(set1(1), n); }
  static V bit_or_zero(V n) { return bit(n); }
  static M eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  // Every value compared is below 2^31, so the signed compare serves.
  static M lt(V a, V b) { return _mm256_cmpgt_epi32(b, a); }
  template <int n>
  static V srli(V a) {
    return _mm256_srli_epi32(a, n);
  }
  template <int n>
  static V slli(V a) {
    return _mm256_slli_epi32(a, n);
  }
  static M none(V a, V b) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(a, b), _mm256_setzero_si256());
  }
  static M some_where(M m, V a, V b) {
    return _mm256_andnot_si256(none(a, b), m);
  }
  static M mand(M a, M b) { return _mm256_and_si256(a, b); }
  static V select(M m, V a, V b) { return blend(b, a, m); }
  static V add_where(M m, V a, V b) {
    return _mm256_add_epi32(a, _mm256_and_si256(b, m));
  }
  // A set lane is all ones, -1, and a - (-1 << n) is a + (1 << n).
  static V add_bit_where(M m, V a, V n) {
    return _mm256_sub_epi32(a, _mm256_sllv_epi32(m, n));
  }
  static V ones_where(M m, V a) { return _mm256_or_si256(a, m); }
  static V or_unless(M m, V a, V b) {
    return _mm256_andnot_si256(m, _mm256_or_si256(a, b));
  }
  // A lookup reads the index's low three bits: eight words a table.
  static constexpr bool kByteTables = false;
  static constexpr uint32_t kTableWords = 8;
  using T = V;
  static T table(const uint32_t* t) { return load(t); }
  static V lookup(T t, V i) { return _mm256_permutevar8x32_epi32(t, i); }

  // The cards held in 8-bit lanes (held_bytes.h).
  struct Narrow;
};

// The operations of held_bytes.h on AVX2, over vector types of 32 bytes.
// A byte lookup and the packs work within each half of 16 bytes, so a table
// is held in both halves and two registers' lanes lie as a pack leaves them:
// A's lanes 0-3, B's 0-3, A's 4-7, B's 4-7, which the unpacks undo.
struct Avx2Lanes::Narrow {
  typedef uint32_t V __attribute__((vector_size(32)));
  typedef uint16_t Half __attribute__((vector_size(32)));
  typedef uint8_t Bytes __attribute__((vector_size(32)));
  static constexpr int kLanes = 8;
  static constexpr bool kQuotientIn32 = false;

  static V load(const uint32_t* p) { return (V)Avx2Lanes::load(p); }
  static void store(uint32_t* p, V a) { Avx2Lanes::store(p, (__m256i)a); }
  static V set1(uint32_t a) { return (V)Avx2Lanes::set1(a); }
  static V byte_table(const uint8_t* t) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    return (V)_mm256_broadcastsi128_si256(half);
  }
  static V lookup_bytes(V t, V i) {
    return (V)_mm256_shuffle_epi8((__m256i)t, (__m256i)i);
  }
  // The byte shuffle reads an index's low four bits.
  static Bytes lookup_low_nibble(Bytes t, Bytes i) {
    return (Bytes)_mm256_shuffle_epi8((__m256i)t, (__m256i)i);
  }
  // Every lane narrowed is below 2^16, so the saturating pack serves.
  static Half narrow(V a, V b) {
    return (Half)_mm256_packus_epi32((__m256i)a, (__m256i)b);
  }
  // Every lane narrowed is below 256, so the saturating pack serves.
  static Bytes narrow_bytes(Half a, Half b) {
    return (Bytes)_mm256_packus_epi16((__m256i)a, (__m256i)b);
  }
  static Half widen_bytes_low(Bytes a) {
    return (Half)_mm256_unpacklo_epi8((__m256i)a, _mm256_setzero_si256());
  }
  static Half widen_bytes_high(Bytes a) {
    return (Half)_mm256_unpackhi_epi8((__m256i)a, _mm256_setzero_si256());
  }
  static V widen_low(Half a) {
    return (V)_mm256_unpacklo_epi16((__m256i)a, _mm256_setzero_si256());
  }
  static V widen_high(Half a) {
    return (V)_mm256_unpackhi_epi16((__m256i)a, _mm256_setzero_si256());
  }
  static Half mulhi(Half a, Half b) {
    return (Half)_mm256_mulhi_epu16((__m256i)a, (__m256i)b);
  }
  static Bytes subs_bytes(Bytes a, Bytes b) {
    return (Bytes)_mm256_subs_epu8((__m256i)a, (__m256i)b);
  }
  static Bytes blend_bytes(Bytes m, Bytes a, Bytes b) {
    return (Bytes)Avx2Lanes::blend((__m256i)b, (__m256i)a, (__m256i)m);
  }
};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_UNITS_UNIT_AVX2_H_
