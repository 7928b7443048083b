/*
 * Carries values as an integer significand and a power of two, and rounds them at fixed points.
 * One function goes from two counts to a double, the other from a double to text; both work on the
 * magnitude and handle the sign apart, which keeps a negative zero.
 */
#include "odds/percentage.h"

#include <cmath>
#include <cstdlib>

#include "odds/binary_rounding.h"

namespace handodds {

using rounding::Extended;
using rounding::round_quotient;
using rounding::round_to_bits;
using rounding::shift_round_even;
using rounding::u128;

double percentage(int32_t counter, int32_t trial_count) {
  const bool negative = (counter < 0) != (trial_count < 0);
  // Widened first, because the magnitude of -2147483648 does not fit an int32_t.
  const uint64_t k = static_cast<uint64_t>(std::llabs(counter));
  const uint64_t t = static_cast<uint64_t>(std::llabs(trial_count));
  if (k == 0) return negative ? -0.0 : 0.0;

  // The quotient to 64 significant bits, then times 100, exactly, to 64
  // bits again, then to the 53 bits of a double.
  const Extended q = round_quotient(k, t, 64);
  // Times 100 adds up to seven bits, so the exact product can need 71.
  const Extended product = round_to_bits(q.significand * 100, q.exponent, 64);
  const Extended result =
      round_to_bits(product.significand, product.exponent, 53);
  // 53 bits convert to a double exactly, so nothing is rounded again here.
  const double magnitude =
      std::ldexp(static_cast<double>(static_cast<uint64_t>(result.significand)),
                 result.exponent);
  return negative ? -magnitude : magnitude;
}

std::string format_percentage(double x) {
  std::string text;
  // A comparison with zero would miss -0.0.
  if (std::signbit(x)) text += '-';
  const double a = std::fabs(x);
  uint64_t m = 0;
  if (a != 0) {
    int exp2 = 0;
    const double fraction = std::frexp(a, &exp2);  // a = fraction * 2^exp2
    // The fraction lies in [0.5, 1), so this is a whole number: 12.5 is 0.78125 * 2^4, with
    // exponent 4 - 53 = -49.
    const uint64_t significand =
        static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int exponent = exp2 - 53;
    // a * 1000000 to 64 significant bits, then to the nearest integer.
    const Extended s =
        round_to_bits(u128{significand} * 1000000u, exponent, 64);
    if (s.exponent >= 0) {
      m = static_cast<uint64_t>(s.significand << s.exponent);
    } else if (s.exponent > -127) {
      // For larger shifts the value is far below one half and m stays 0, as for 1e-300.
      m = static_cast<uint64_t>(shift_round_even(s.significand, -s.exponent));
    }
  }
  std::string digits = std::to_string(m);
  // Leaves a digit before the point: 300000 becomes 0300000, then 0.300000.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  text.append(digits, 0, digits.size() - 6);
  text += '.';
  text.append(digits, digits.size() - 6, 6);
  return text;
}

}  // namespace handodds
