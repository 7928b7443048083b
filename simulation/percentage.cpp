#include "simulation/percentage.h"

#include <cmath>
#include <cstdlib>

namespace handodds {
namespace {

using u128 = unsigned __int128;

// Bit length of a non-zero value.
int bit_length(u128 v) {
  int n = 0;
  while (v != 0) {
    v >>= 1;
    ++n;
  }
  return n;
}

// Shifts `v` right by `shift` bits, rounding to nearest with ties to even.
// `sticky` says whether non-zero bits were already lost below `v`.
u128 shift_round_even(u128 v, int shift, bool sticky = false) {
  if (shift <= 0) return v << -shift;
  const u128 kept = v >> shift;
  const u128 rest = v - (kept << shift);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
    return kept + 1;
  }
  return kept;
}

// A positive binary floating-point value: significand * 2^exponent.
struct Extended {
  u128 significand;
  int exponent;
};

// Rounds an exact positive value to `bits` significant bits, ties to even.
Extended round_to_bits(u128 significand, int exponent, int bits) {
  const int shift = bit_length(significand) - bits;
  if (shift <= 0) return {significand, exponent};
  u128 rounded = shift_round_even(significand, shift);
  int e = exponent + shift;
  if (bit_length(rounded) > bits) {  // carried into a new top bit
    rounded >>= 1;
    ++e;
  }
  return {rounded, e};
}

}  // namespace

double percentage(int32_t counter, int32_t trial_count) {
  const bool negative = (counter < 0) != (trial_count < 0);
  const uint64_t k = static_cast<uint64_t>(std::llabs(counter));
  const uint64_t t = static_cast<uint64_t>(std::llabs(trial_count));
  if (k == 0) return negative ? -0.0 : 0.0;

  // Quotient k / t to 64 significant bits: k * 2^s / t with s so large that
  // the integer part has at least 66 bits (t <= 2^31), and the remainder
  // kept as a sticky bit for the rounding.
  constexpr int s = 96;  // k <= 2^31, so k << 96 fits in 128 bits
  const u128 scaled = u128{k} << s;
  const u128 whole = scaled / t;
  const bool inexact = scaled % t != 0;
  const int qshift = bit_length(whole) - 64;
  u128 q = shift_round_even(whole, qshift, inexact);
  int qexp = qshift - s;
  if (bit_length(q) > 64) {
    q >>= 1;
    ++qexp;
  }

  // Times 100, exactly, then to 64 bits, then to the 53 bits of a double.
  const Extended product = round_to_bits(q * 100, qexp, 64);
  const Extended result = round_to_bits(product.significand, product.exponent,
                                        53);
  const double magnitude = std::ldexp(
      static_cast<double>(static_cast<uint64_t>(result.significand)),
      result.exponent);
  return negative ? -magnitude : magnitude;
}

std::string format_percentage(double x) {
  std::string text;
  if (std::signbit(x)) text += '-';
  const double a = std::fabs(x);
  uint64_t m = 0;
  if (a != 0) {
    int exp2 = 0;
    const double fraction = std::frexp(a, &exp2);  // a = fraction * 2^exp2
    const uint64_t significand =
        static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int exponent = exp2 - 53;
    // a * 1000000 to 64 significant bits, then to the nearest integer.
    const Extended s = round_to_bits(u128{significand} * 1000000u, exponent,
                                     64);
    if (s.exponent >= 0) {
      m = static_cast<uint64_t>(s.significand << s.exponent);
    } else if (s.exponent > -127) {
      m = static_cast<uint64_t>(shift_round_even(s.significand, -s.exponent));
    }
  }
  std::string digits = std::to_string(m);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  text.append(digits, 0, digits.size() - 6);
  text += '.';
  text.append(digits, digits.size() - 6, 6);
  return text;
}

}  // namespace handodds
