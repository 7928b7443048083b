#ifndef HANDODDS_DECK_EXACT_FRACTION_H_
#define HANDODDS_DECK_EXACT_FRACTION_H_

// Exact odds as a fraction of whole numbers of any size, written in decimal
// digits so that any front end can read, show or compare them without the
// arithmetic behind them (a page's script reads them as BigInts).

#include <cstdint>
#include <string>

#include "odds/exact_odds.h"

namespace handodds {

// numerator / denominator in lowest terms, 0 <= numerator <= denominator,
// denominator >= 1, both in decimal digits without leading zeros.
struct ExactFraction {
  std::string numerator = "0";
  std::string denominator = "1";
};

bool operator==(const ExactFraction& a, const ExactFraction& b);
inline bool operator!=(const ExactFraction& a, const ExactFraction& b) {
  return !(a == b);
}

// 100 * the fraction with `decimals` digits after the point, rounded to the
// nearest (a half rounded up): "12.345678".
std::string percent_text(const ExactFraction& f, int decimals = 6);

// Whether the fraction prints as 100 per cent (the table over a group's
// copies stops at the first that does, as the console's table does).
bool prints_as_certain(const ExactFraction& f);

// Whether 100 * the fraction is p or more, decided exactly, as
// percentage_at_least() decides it for 64-bit fractions.
bool fraction_at_least(const ExactFraction& f, const DecimalPercent& p);

// The fraction * scale rounded to the nearest whole number, a half rounded
// up, as nearest_multiple() does. Requires scale < 2^32.
uint64_t fraction_nearest_multiple(const ExactFraction& f, uint64_t scale);

}  // namespace handodds

#endif  // HANDODDS_DECK_EXACT_FRACTION_H_
