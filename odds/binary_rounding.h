#ifndef HANDODDS_ODDS_BINARY_ROUNDING_H_
#define HANDODDS_ODDS_BINARY_ROUNDING_H_

// Round-to-nearest, ties-to-even rounding of exact binary values held in
// 128-bit integers. The printed percentages must not depend on the
// platform's floating-point types, so every rounding they go through is
// done here, bit by bit.

#include <cstdint>

namespace handodds {
namespace rounding {

using u128 = unsigned __int128;

// Bit length of a value; 0 for 0.
inline int bit_length(u128 v) {
  int n = 0;
  for (; v != 0; v >>= 1) ++n;
  return n;
}

// Shifts `v` right by `shift` bits (0 < shift < 128), rounding to nearest
// with ties to even. `sticky` says whether non-zero bits were already lost
// below `v`, which turns an apparent tie into a round up.
inline u128 shift_round_even(u128 v, int shift, bool sticky = false) {
  const u128 kept = v >> shift;
  const u128 rest = v - (kept << shift);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
    return kept + 1;
  }
  return kept;
}

// A binary floating-point value: significand * 2^exponent.
struct Extended {
  u128 significand;
  int exponent;
};

// Rounds the value significand * 2^exponent (plus less than one unit of
// its last bit when `sticky`) to `bits` significant bits.
inline Extended round_to_bits(u128 significand, int exponent, int bits,
                              bool sticky = false) {
  const int shift = bit_length(significand) - bits;
  if (shift <= 0) return {significand, exponent};
  u128 rounded = shift_round_even(significand, shift, sticky);
  int e = exponent + shift;
  if (bit_length(rounded) > bits) {  // carried into a new top bit
    rounded >>= 1;
    ++e;
  }
  return {rounded, e};
}

// numerator / denominator rounded once to `bits` significant bits.
// Requires numerator > 0, denominator > 0 and a denominator short enough
// that the quotient of the scaled numerator keeps a guard bit:
// bit_length(denominator) <= 125 - bits.
inline Extended round_quotient(u128 numerator, u128 denominator, int bits) {
  const int scale = 127 - bit_length(numerator);
  const u128 scaled = numerator << scale;
  return round_to_bits(scaled / denominator, -scale, bits,
                       scaled % denominator != 0);
}

}  // namespace rounding
}  // namespace handodds

#endif  // HANDODDS_ODDS_BINARY_ROUNDING_H_
