#include "exact_io/exact_output.h"

#include <gtest/gtest.h>

#include <string>

#include "odds/exact_odds.h"

namespace handodds {
namespace {

constexpr char kFullBlock[] = "\xE2\x96\x88";

TEST(ExactOutputTest, BarsCountEighthsOfACell) {
  struct Case {
    uint64_t numerator, denominator;
    int cells;
    std::string bar;
  };
  const std::string full = kFullBlock;
  const Case cases[] = {
      {0, 7, 40, ""},
      {1, 1, 0, ""},
      {1, 1, 3, full + full + full},
      {1, 2, 3, full + "\xE2\x96\x8C"},        // 1.5 cells: a half
      {1, 8, 1, "\xE2\x96\x8F"},               // one eighth
      {7, 8, 1, "\xE2\x96\x89"},               // seven eighths
      {3, 4, 1, "\xE2\x96\x8A"},               // three quarters
      {1, 16, 1, "\xE2\x96\x8F"},              // half an eighth rounds up
      {1, 17, 1, ""},                          // just under it, down
      {15, 16, 1, full},                       // 7.5 eighths: up to a cell
      {999999, 1000000, 1000, std::string()},  // filled in below
  };
  for (const Case& c : cases) {
    std::string expected = c.bar;
    if (c.cells == 1000) {
      for (int i = 0; i < 1000; ++i) expected += full;  // 7999.992 eighths
    }
    EXPECT_EQ(odds_bar(c.numerator, c.denominator, c.cells), expected)
        << c.numerator << "/" << c.denominator << " of " << c.cells;
  }
  // Exact to the last eighth with the largest denominator a deck gives.
  const ExactOdds odds = exact_odds(200, 45);  // 79.2594505576...%
  EXPECT_EQ(odds_bar(odds.numerators[0], odds.denominator, 1000),
            odds_bar(1, 1, 792) + "\xE2\x96\x8B");  // 6340.76 eighths: 6341
}

TEST(ExactOutputTest, TerminalWidth) {
  struct Case {
    int reported;
    const char* variable;
    int columns;
  };
  const Case cases[] = {
      {132, nullptr, 132},   {132, "90", 132}, {0, "90", 90},
      {0, nullptr, 80},      {0, "", 80},      {0, "wide", 80},
      {0, "-5", 80},         {0, "0", 80},     {0, "99999999999", 1000},
      {5000, nullptr, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal_columns(c.reported, c.variable), c.columns)
        << c.reported << " " << (c.variable ? c.variable : "(unset)");
  }
}

}  // namespace
}  // namespace handodds
