#include "deck/exact_fraction.h"

#include <gtest/gtest.h>

#include <string>

namespace handodds {
namespace {

// The rule read literally: 100 * n * 10^k >= whole.decimals * 10^k * d.
bool at_least_by_products(int64_t n, int64_t d, const DecimalPercent& p) {
  if (p.whole < 0) return true;
  __int128 wanted = p.whole;
  __int128 scale = 1;
  for (const char digit : p.decimals) {
    wanted = wanted * 10 + (digit - '0');
    scale *= 10;
  }
  return __int128{n} * 100 * scale >= wanted * d;
}

TEST(ExactFractionTest, AtLeastMatchesTheProductsForEveryFractionAndP) {
  const DecimalPercent ps[] = {
      {-1, ""},       {0, ""},       {0, "0"},
      {0, "000001"},  {12, "5"},     {12, "49"},
      {12, "5000"},   {12, "50001"}, {33, "3"},
      {33, "333333"}, {33, "34"},    {50, ""},
      {66, "6667"},   {99, "9999"},  {100, ""},
      {100, "0"},     {7, "142857"}, {14, "2857142857142857"},
  };
  for (int64_t d = 1; d <= 16; ++d) {
    for (int64_t n = 0; n <= d; ++n) {
      const ExactFraction f{std::to_string(n), std::to_string(d)};
      for (const DecimalPercent& p : ps) {
        EXPECT_EQ(fraction_at_least(f, p), at_least_by_products(n, d, p))
            << n << "/" << d << " against " << p.whole << "." << p.decimals;
      }
    }
  }
}

TEST(ExactFractionTest, AtLeastReadsAPOfAnyLength) {
  // 1/3 is 33.333...%: every 3 of a long P matches, so the answer rests on
  // the last digit; a P of a single digit more decides by that digit.
  const ExactFraction third{"1", "3"};
  const std::string threes(200000, '3');
  EXPECT_TRUE(fraction_at_least(third, {33, threes}));
  EXPECT_FALSE(fraction_at_least(third, {33, threes + "4"}));
  EXPECT_TRUE(fraction_at_least(third, {33, threes + "2"}));
  // 1/8 is 12.5% exactly: zeros after it change nothing, a 1 does.
  const ExactFraction eighth{"1", "8"};
  EXPECT_TRUE(fraction_at_least(eighth, {12, "5" + std::string(200000, '0')}));
  EXPECT_FALSE(
      fraction_at_least(eighth, {12, "5" + std::string(200000, '0') + "1"}));
}

}  // namespace
}  // namespace handodds
