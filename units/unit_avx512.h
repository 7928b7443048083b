#ifndef HANDODDS_UNITS_UNIT_AVX512_H_
#define HANDODDS_UNITS_UNIT_AVX512_H_

// The AVX-512 vector operations for lane_kernel.h: sixteen lanes a
// register. Two files build them: lane_dealer_avx512f.cpp with AVX-512F
// alone, and lane_dealer_avx512.cpp with the byte and funnel-shift
// instructions too (AVX512BW and AVX512-VBMI2), which take a card held in
// fewer steps. As with the kernel, everything here has internal linkage, so
// that each file keeps the copy built for its own instructions.

#if !defined(__AVX512F__)
#error "unit_avx512.h needs a file built with AVX-512F"
#endif

#include <immintrin.h>

#include <cstdint>

#if defined(__AVX512BW__) && defined(__AVX512VBMI2__)
#define HANDODDS_AVX512_VBMI2 1
#else
#define HANDODDS_AVX512_VBMI2 0
#endif

// GCC 12 warns inside its own AVX-512 headers, whose intrinsics start from
// deliberately undefined vectors.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace handodds {
namespace {

struct Avx512Lanes {
  using V = __m512i;
  using M = __mmask16;
  static constexpr int kLanes = 16;

  static V load(const uint32_t* p) { return _mm512_loadu_si512(p); }
  static void store(uint32_t* p, V a) { _mm512_storeu_si512(p, a); }
  static V set1(uint32_t a) { return _mm512_set1_epi32(static_cast<int>(a)); }
  static V add(V a, V b) { return _mm512_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm512_sub_epi32(a, b); }
  static V mul(V a, V b) { return _mm512_mullo_epi32(a, b); }
  // The held cards move up a byte to take a card: without byte compares
  // (AVX512BW) a byte blend is out of reach, and with a funnel shift the
  // move is shorter than a blend.
  static constexpr bool kSlotWrite = false;
#if HANDODDS_AVX512_VBMI2
  // The card in each byte: one byte shuffle.
  static V spread_bytes(V a) {
    return _mm512_shuffle_epi8(
        a, _mm512_set4_epi32(0x0c0c0c0c, 0x08080808, 0x04040404, 0));
  }
  // A byte of a ^ c or b ^ c is zero where a or b holds c's byte, and so is
  // that byte of their bytewise minimum m; (m - 0x01010101) & ~m has a
  // byte's top bit set for a zero byte, with no false alarm unless a lower
  // byte is zero too.
  static M no_byte_equal(V a, V b, V c) {
    const V m = _mm512_min_epu8(_mm512_xor_si512(a, c), _mm512_xor_si512(b, c));
    return _mm512_testn_epi32_mask(
        _mm512_sub_epi32(m, _mm512_set1_epi32(0x01010101)),
        _mm512_andnot_si512(m, _mm512_set1_epi32(0x80808080u)));
  }
  // One funnel shift moves the hand up a byte and brings the next byte in.
  static constexpr bool kFunnelShift = true;
  static V funnel_where(M m, V a, V hi, V lo) {
    return _mm512_mask_shldi_epi32(a, m, hi, lo, 8);
  }
#else
  // The card in each byte: one multiply, which the compiler, not knowing
  // the factor, cannot turn into four shifts and adds.
  static V spread_bytes(V a) {
    V ones = _mm512_set1_epi32(0x01010101);
    __asm__("" : "+v"(ones));
    return _mm512_mullo_epi32(a, ones);
  }
  // A byte of x = a ^ c is zero where a holds c's byte; and
  // (x - 0x01010101) & ~x has a byte's top bit set for a zero byte, with no
  // false alarm unless a lower byte is zero too.
  static M no_byte_equal(V a, V b, V c) {
    const V ones = _mm512_set1_epi32(0x01010101);
    const V x = _mm512_xor_si512(a, c), y = _mm512_xor_si512(b, c);
    const V zero_bytes =
        _mm512_or_si512(_mm512_andnot_si512(x, _mm512_sub_epi32(x, ones)),
                        _mm512_andnot_si512(y, _mm512_sub_epi32(y, ones)));
    return _mm512_testn_epi32_mask(zero_bytes, _mm512_set1_epi32(0x80808080u));
  }
  static constexpr bool kFunnelShift = false;
  static V funnel_where(M m, V a, V hi, V lo) {
    return _mm512_mask_or_epi32(a, m, _mm512_slli_epi32(hi, 8),
                                _mm512_srli_epi32(lo, 24));
  }
#endif
  static V and_(V a, V b) { return _mm512_and_si512(a, b); }
  static V xor_(V a, V b) { return _mm512_xor_si512(a, b); }
  static V min(V a, V b) { return _mm512_min_epu32(a, b); }
  using Count = V;
  static Count count(uint32_t n) { return set1(n); }
  static V srl_by(V a, Count n) { return _mm512_srlv_epi32(a, n); }
  static V bit(V n) { return _mm512_sllv_epi32(set1(1), n); }
  static V bit_or_zero(V n) { return bit(n); }
  static M eq(V a, V b) { return _mm512_cmpeq_epu32_mask(a, b); }
  static M lt(V a, V b) { return _mm512_cmplt_epu32_mask(a, b); }
  template <int n>
  static V srli(V a) {
    return _mm512_srli_epi32(a, n);
  }
  template <int n>
  static V slli(V a) {
    return _mm512_slli_epi32(a, n);
  }
  static M none(V a, V b) { return _mm512_testn_epi32_mask(a, b); }
  static M some_where(M m, V a, V b) {
    return _mm512_mask_test_epi32_mask(m, a, b);
  }
  static M mand(M a, M b) { return _kand_mask16(a, b); }
  static V select(M m, V a, V b) { return _mm512_mask_blend_epi32(m, b, a); }
  static V add_where(M m, V a, V b) {
    return _mm512_mask_add_epi32(a, m, a, b);
  }
  static V add_bit_where(M m, V a, V n) {
    return _mm512_mask_add_epi32(a, m, a,
                                 _mm512_sllv_epi32(_mm512_set1_epi32(1), n));
  }
  static V or_where(M m, V a, V b, V c) {
    return _mm512_mask_or_epi32(a, m, b, c);
  }
  static V ones_where(M m, V a) {
    return _mm512_mask_mov_epi32(a, m, _mm512_set1_epi32(-1));
  }
  static V or_unless(M m, V a, V b) {
    return _mm512_maskz_or_epi32(_knot_mask16(m), a, b);
  }
  static constexpr bool kByteTables = false;
  static constexpr uint32_t kTableWords = 16;
  using T = V;
  static T table(const uint32_t* t) { return load(t); }
  static V lookup(T t, V i) { return _mm512_permutexvar_epi32(i, t); }

#if defined(__AVX512BW__)
  // The cards held in 8-bit lanes (held_bytes.h), which needs the byte
  // instructions: 64 lanes a register.
  struct Narrow;
#endif
};

#if defined(__AVX512BW__)
// The operations of held_bytes.h on AVX512BW, over vector types of 64
// bytes. As on AVX2, a byte lookup and the packs work within each 16 bytes,
// so a table is held in all four and the unpacks undo the packs' order.
struct Avx512Lanes::Narrow {
  typedef uint32_t V __attribute__((vector_size(64)));
  typedef uint16_t Half __attribute__((vector_size(64)));
  typedef uint8_t Bytes __attribute__((vector_size(64)));
  static constexpr int kLanes = 16;
  static constexpr bool kQuotientIn32 = false;

  static V load(const uint32_t* p) { return (V)Avx512Lanes::load(p); }
  static void store(uint32_t* p, V a) { Avx512Lanes::store(p, (__m512i)a); }
  static V set1(uint32_t a) { return (V)Avx512Lanes::set1(a); }
  static V byte_table(const uint8_t* t) {
    const __m128i quarter =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    return (V)_mm512_broadcast_i32x4(quarter);
  }
  static V lookup_bytes(V t, V i) {
    return (V)_mm512_shuffle_epi8((__m512i)t, (__m512i)i);
  }
  // The byte shuffle reads an index's low four bits.
  static Bytes lookup_low_nibble(Bytes t, Bytes i) {
    return (Bytes)_mm512_shuffle_epi8((__m512i)t, (__m512i)i);
  }
  // Every lane narrowed is below 2^16, so the saturating pack serves.
  static Half narrow(V a, V b) {
    return (Half)_mm512_packus_epi32((__m512i)a, (__m512i)b);
  }
  // Every lane narrowed is below 256, so the saturating pack serves.
  static Bytes narrow_bytes(Half a, Half b) {
    return (Bytes)_mm512_packus_epi16((__m512i)a, (__m512i)b);
  }
  static Half widen_bytes_low(Bytes a) {
    return (Half)_mm512_unpacklo_epi8((__m512i)a, _mm512_setzero_si512());
  }
  static Half widen_bytes_high(Bytes a) {
    return (Half)_mm512_unpackhi_epi8((__m512i)a, _mm512_setzero_si512());
  }
  static V widen_low(Half a) {
    return (V)_mm512_unpacklo_epi16((__m512i)a, _mm512_setzero_si512());
  }
  static V widen_high(Half a) {
    return (V)_mm512_unpackhi_epi16((__m512i)a, _mm512_setzero_si512());
  }
  static Half mulhi(Half a, Half b) {
    return (Half)_mm512_mulhi_epu16((__m512i)a, (__m512i)b);
  }
  static Bytes subs_bytes(Bytes a, Bytes b) {
    return (Bytes)_mm512_subs_epu8((__m512i)a, (__m512i)b);
  }
  // m ? a : b bit by bit, in one ternary-logic operation.
  static Bytes blend_bytes(Bytes m, Bytes a, Bytes b) {
    return (Bytes)_mm512_ternarylogic_epi32((__m512i)m, (__m512i)a, (__m512i)b,
                                            0xCA);
  }
};
#endif

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_UNITS_UNIT_AVX512_H_
