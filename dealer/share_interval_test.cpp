#include "dealer/share_interval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace handodds {
namespace {

// Wilson's bounds are the two roots p of (k - n p)^2 = z^2 n p (1 - p).
double wilson_residual(double p, double k, double n) {
  const double d = k - n * p;
  return d * d - kWilsonZ * kWilsonZ * n * p * (1 - p);
}

TEST(ShareInterval, BoundsAreTheRootsOfWilsonsEquation) {
  const struct {
    uint64_t hits;
    uint64_t trials;
  } cases[] = {{1, 10},
               {5, 10},
               {9, 10},
               {1, 1000000},
               {500000, 1000000},
               {999999, 1000000},
               {12345, 100000000},
               {37, 100000000}};
  for (const auto& c : cases) {
    const ShareInterval i = wilson_interval(c.hits, c.trials);
    const double k = static_cast<double>(c.hits);
    const double n = static_cast<double>(c.trials);
    EXPECT_LT(i.low, k / n);
    EXPECT_GT(i.high, k / n);
    // The residual is 0 at a root and grows as n^2 away from it: within a
    // few parts in 10^12 of the scale n^2 p (1 - p) is a root rounded.
    const double scale = n * n * (k / n) * (1 - k / n);
    EXPECT_LT(std::fabs(wilson_residual(i.low, k, n)), 1e-9 * scale)
        << c.hits << "/" << c.trials;
    EXPECT_LT(std::fabs(wilson_residual(i.high, k, n)), 1e-9 * scale)
        << c.hits << "/" << c.trials;
  }
}

TEST(ShareInterval, NoneAndAllReachTheEnds) {
  const ShareInterval none = wilson_interval(0, 1000);
  EXPECT_EQ(none.low, 0.0);
  // z^2 / (n + z^2) for no hits at all.
  EXPECT_NEAR(none.high, kWilsonZ * kWilsonZ / (1000 + kWilsonZ * kWilsonZ),
              1e-15);
  const ShareInterval all = wilson_interval(1000, 1000);
  EXPECT_EQ(all.high, 1.0);
  EXPECT_NEAR(all.low, 1000 / (1000 + kWilsonZ * kWilsonZ), 1e-15);
  const ShareInterval one = wilson_interval(1, 1);
  EXPECT_EQ(one.high, 1.0);
  EXPECT_GT(one.low, 0.0);
}

TEST(ShareInterval, FixedBits) {
  // The bounds are the same bits on every platform; these are them.
  const ShareInterval i = wilson_interval(123456789, 1000000000);
  EXPECT_EQ(i.low, 0.12342256286592258);
  EXPECT_EQ(i.high, 0.1234910232881704);
}

}  // namespace
}  // namespace handodds
