#ifndef HANDODDS_ODDS_PERCENTAGE_H_
#define HANDODDS_ODDS_PERCENTAGE_H_

#include <cstdint>
#include <string>

namespace handodds {

// 100 * counter / trial_count as the report prints it: the quotient and then
// the product are each rounded to a 64-bit significand (round to nearest,
// ties to even), and the product to a double. The arithmetic is exact
// integer work, so the result is the same with any compiler and on any
// platform, whatever its long double is. A zero counter gives a zero whose
// sign is that of the quotient. Requires trial_count != 0.
double percentage(int32_t counter, int32_t trial_count);

// The number text for a percentage: an optional "-" (the sign bit), the
// integer digits, "." and six decimals. The scaling by 1000000 is rounded to
// a 64-bit significand and then to the nearest integer, ties to even.
// Requires a finite x with |x| < 1e12.
std::string format_percentage(double x);

}  // namespace handodds

#endif  // HANDODDS_ODDS_PERCENTAGE_H_
