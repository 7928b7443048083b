#include "deck/exact_fraction.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace handodds {
namespace {

using boost::multiprecision::cpp_int;

struct Parts {
  cpp_int numerator;
  cpp_int denominator;
};

Parts parts(const ExactFraction& f) {
  // cpp_int reads a leading 0 as octal, so the digits must come without leading zeros.
  return {cpp_int(f.numerator), cpp_int(f.denominator)};
}

}  // namespace

bool operator==(const ExactFraction& a, const ExactFraction& b) {
  // Comparing text is enough for fractions in lowest terms; 1/2 and 2/4 would count as different.
  return a.numerator == b.numerator && a.denominator == b.denominator;
}

std::string percent_text(const ExactFraction& f, int decimals) {
  const Parts p = parts(f);
  cpp_int scale = 100;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Adding half the denominator before dividing rounds a half up. For 1/3 and six decimals this is
  // (200000000 + 3) / 6 = 33333333.
  const cpp_int units =
      (p.numerator * scale * 2 + p.denominator) / (p.denominator * 2);
  std::string digits = units.str();
  // Pads so that a digit stands before the point: 1/200000000 gives "1", then "0000001", then
  // "0.000001".
  if (static_cast<int>(digits.size()) <= decimals) {
    digits.insert(0, static_cast<size_t>(decimals + 1 - digits.size()), '0');
  }
  if (decimals == 0) return digits;
  return digits.substr(0, digits.size() - decimals) + "." +
         digits.substr(digits.size() - decimals);
}

bool fraction_at_least(const ExactFraction& f, const DecimalPercent& p) {
  if (p.whole < 0) return true;
  // 100 * n / d against whole.decimals by long division, one decimal digit
  // of the quotient a step while it matches p's, so that the work grows
  // with p's digits linearly (the remainder stays below d).
  const Parts q = parts(f);
  cpp_int remainder = q.numerator * 100;
  const cpp_int whole = remainder / q.denominator;
  remainder %= q.denominator;
  if (whole != p.whole) return whole > p.whole;
  for (size_t i = 0; i < p.decimals.size(); ++i) {
    if (remainder == 0) {
      // Every digit from here on is 0: p is more when any of its are not.
      return p.decimals.find_first_not_of('0', i) == std::string::npos;
    }
    remainder *= 10;
    const int digit = (remainder / q.denominator).convert_to<int>();
    remainder %= q.denominator;
    const int wanted = p.decimals[i] - '0';
    if (digit != wanted) return digit > wanted;
  }
  return true;
}

uint64_t fraction_nearest_multiple(const ExactFraction& f, uint64_t scale) {
  const Parts p = parts(f);
  const cpp_int twice = p.numerator * scale * 2 + p.denominator;
  // The fraction is at most 1, so the quotient is at most `scale` and the cast loses nothing.
  return static_cast<uint64_t>(twice / (p.denominator * 2));
}

bool prints_as_certain(const ExactFraction& f) {
  // Compares the rounded texts, so odds slightly below 1, from 0.999999995 up, count as certain
  // here though fraction_at_least() would still put them below 100.
  return percent_text(f) == percent_text(ExactFraction{"1", "1"});
}

}  // namespace handodds
