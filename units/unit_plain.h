#ifndef HANDODDS_UNITS_UNIT_PLAIN_H_
#define HANDODDS_UNITS_UNIT_PLAIN_H_

// The plain operations for lane_kernel.h: one lane a "register", for CPUs
// without a vector unit of the lanes' own. Only lane_dealer_plain.cpp
// includes it; like the kernel, everything here has internal linkage.

#include <cstdint>

namespace handodds {
namespace {

struct PlainLanes {
  using V = uint32_t;
  using M = bool;
  static constexpr int kLanes = 1;

  static V load(const uint32_t* p) { return *p; }
  static void store(uint32_t* p, V a) { *p = a; }
  static V set1(uint32_t a) { return a; }
  static V add(V a, V b) { return a + b; }
  static V sub(V a, V b) { return a - b; }
  static V mul(V a, V b) { return a * b; }
  static constexpr bool kFunnelShift = false;
  static constexpr bool kSlotWrite = false;
  static V funnel_where(M m, V a, V hi, V lo) {
    return m ? (hi << 8 | lo >> 24) : a;
  }
  static V spread_bytes(V a) { return a * 0x01010101u; }
  // A byte of x = a ^ c is zero where a holds c's byte; and
  // (x - 0x01010101) & ~x has a byte's top bit set for a zero byte, with no
  // false alarm unless a lower byte is zero too.
  static M no_byte_equal(V a, V b, V c) {
    const V x = a ^ c, y = b ^ c;
    return ((((x - 0x01010101u) & ~x) | ((y - 0x01010101u) & ~y)) &
            0x80808080u) == 0;
  }
  static V and_(V a, V b) { return a & b; }
  static V xor_(V a, V b) { return a ^ b; }
  static V min(V a, V b) { return a < b ? a : b; }
  using Count = uint32_t;
  static Count count(uint32_t n) { return n; }
  static V srl_by(V a, Count n) { return a >> n; }
  static V bit(V n) { return 1u << n; }
  static V bit_or_zero(V n) { return n < 32 ? 1u << n : 0; }
  static M eq(V a, V b) { return a == b; }
  static M lt(V a, V b) { return a < b; }
  template <int n>
  static V srli(V a) {
    return a >> n;
  }
  template <int n>
  static V slli(V a) {
    return a << n;
  }
  static M none(V a, V b) { return (a & b) == 0; }
  static M some_where(M m, V a, V b) { return m && (a & b) != 0; }
  static M mand(M a, M b) { return a && b; }
  static V select(M m, V a, V b) { return m ? a : b; }
  static V add_where(M m, V a, V b) { return m ? a + b : a; }
  static V add_bit_where(M m, V a, V n) { return m ? a + bit_or_zero(n) : a; }
  static V or_where(M m, V a, V b, V c) { return m ? b | c : a; }
  static V ones_where(M m, V a) { return m ? ~0u : a; }
  static V or_unless(M m, V a, V b) { return m ? 0 : a | b; }
  static constexpr bool kByteTables = false;
  static constexpr uint32_t kTableWords = 16;
  using T = const uint32_t*;
  static T table(const uint32_t* t) { return t; }
  static V lookup(T t, V i) { return t[i & 15]; }
};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_UNITS_UNIT_PLAIN_H_
