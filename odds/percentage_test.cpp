#include "odds/percentage.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace handodds {
namespace {

std::string text(int32_t k, int32_t t) {
  return format_percentage(percentage(k, t));
}

TEST(PercentageTest, NumberTexts) {
  struct Case {
    int32_t k, t;
    const char* text;
  };
  const Case cases[] = {
      {419, 1000, "41.900000"},
      {360, 1000, "36.000000"},
      {56, 1000, "5.600000"},
      {3, 1000, "0.300000"},
      {0, 1000, "0.000000"},
      {1000, 1000, "100.000000"},
      {1, 3, "33.333333"},
      {2, 3, "66.666667"},
      // Exact halfway cases go to the even digit.
      {1, 512, "0.195312"},
      {3, 512, "0.585938"},
      {179, 2560, "6.992188"},
      // Extended precision in the percentage lifts these just above half.
      {1, 40000000, "0.000003"},
      {3, 40000000, "0.000008"},
      // Extended precision in the scaling lands exactly on half.
      {144323245, 1000000000, "14.432324"},
      {1, 100000000, "0.000001"},
      {6, 1000000000, "0.000001"},
      {5, 1000000000, "0.000000"},
      {1, 2147483647, "0.000000"},
      {2147483647, 2147483647, "100.000000"},
      // A negative trial count runs no trial: a negative zero.
      {0, -1, "-0.000000"},
      {0, -2147483647 - 1, "-0.000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.k, c.t), c.text) << c.k << " in " << c.t;
  }
}

TEST(PercentageTest, ZeroKeepsTheSignOfTheQuotient) {
  EXPECT_FALSE(std::signbit(percentage(0, 5)));
  EXPECT_TRUE(std::signbit(percentage(0, -5)));
}

TEST(FormatPercentageTest, Texts) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0.000000"},       {-0.0, "-0.000000"},
      {100.0, "100.000000"},   {0.0000005, "0.000000"},
      {0.0000015, "0.000002"}, {12.5, "12.500000"},
      {1e-300, "0.000000"},    {123456.7890125, "123456.789012"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_percentage(c.x), c.text) << c.x;
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// The x87 extended format is at hand here: the integer arithmetic must give
// the very results of computing in it directly.
double x87_percentage(int32_t k, int32_t t) {
  volatile long double q = static_cast<long double>(k) / t;
  volatile long double p = q * 100.0L;
  return static_cast<double>(p);
}

std::string x87_format(double x) {
  char buf[64];
  const long double s = std::fabs(static_cast<long double>(x)) * 1000000.0L;
  const long double m = std::nearbyintl(s);
  std::snprintf(buf, sizeof buf, "%s%.0Lf", std::signbit(x) ? "-" : "", m);
  std::string digits = buf + (std::signbit(x) ? 1 : 0);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return (std::signbit(x) ? "-" : "") + digits.substr(0, digits.size() - 6) +
         "." + digits.substr(digits.size() - 6);
}

TEST(PercentageTest, AgreesWithX87ExtendedPrecision) {
  std::mt19937_64 gen(20261213);
  for (int i = 0; i < 3000000; ++i) {
    int32_t t;
    switch (i % 3) {
      case 0:  // any trial count
        t = static_cast<int32_t>(gen() % 2147483647u) + 1;
        break;
      case 1:  // small ones, where halfway cases are common
        t = static_cast<int32_t>(gen() % 5000u) + 1;
        break;
      default:  // powers of two and ten times small factors
        t = static_cast<int32_t>((gen() % 1000u + 1) << (gen() % 20u));
        break;
    }
    const int32_t k =
        static_cast<int32_t>(gen() % (static_cast<uint64_t>(t) + 1));
    const double expected = x87_percentage(k, t);
    const double actual = percentage(k, t);
    ASSERT_EQ(std::memcmp(&expected, &actual, sizeof actual), 0)
        << k << " in " << t;
    ASSERT_EQ(format_percentage(actual), x87_format(actual))
        << k << " in " << t;
  }
}
#endif

}  // namespace
}  // namespace handodds
