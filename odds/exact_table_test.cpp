/*
 * Checks the table of exact odds at three levels: the test on printed text that ends a table, the
 * run of rows for whole decks, and the figures of one row. The expected odds are worked out anew
 * from the deck and the count, so a row holding another count's odds fails.
 */
#include "odds/exact_table.h"

#include <gtest/gtest.h>

#include "odds/percentage.h"
#include "rule/rule.h"

namespace handodds {
namespace {

TEST(ExactTableTest, PrintsAsCertainAtSixDecimals) {
  // The text decides, not the number: 99.99999951 rounds up to 100.000000, while 100.0000006
  // prints as 100.000001 and so is not certain.
  const struct {
    double percentage;
    bool certain;
  } cases[] = {
      {100.0, true},        {99.99999951, true}, {99.9999994, false},
      {99.999999, false},   {0.0, false},        {100.0000004, true},
      {100.0000006, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prints_as_certain(c.percentage), c.certain) << c.percentage;
  }
}

// Each deck's table starts at its fewest allowed target count, has one row
// per count, and ends at the first row that prints as certain, which comes
// by deck - 6 target cards at the latest.
TEST(ExactTableTest, RunsFromTheFewestCountsToTheFirstCertainOne) {
  // Deck 40 runs to 40 - 6 = 34, but 200 stops at 189, short of 194.
  const struct {
    int32_t deck, first, last;
  } cases[] = {{6, 1, 1}, {7, 2, 2}, {9, 0, 3}, {40, 0, 34}, {200, 0, 189}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    const std::vector<ExactRow> rows = exact_table(c.deck);
    // Leaves the test on an empty table, where front() and back() would be undefined.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().targets, c.first);
    EXPECT_EQ(rows.back().targets, c.last);
    EXPECT_EQ(rows.size(), static_cast<size_t>(c.last - c.first + 1));
    for (size_t i = 0; i < rows.size(); ++i) {
      const ExactRow& row = rows[i];
      EXPECT_EQ(row.targets, c.first + static_cast<int32_t>(i));
      const ExactOdds odds = exact_odds(c.deck, row.targets);
      EXPECT_EQ(row.odds.numerators, odds.numerators);
      EXPECT_EQ(row.odds.denominator, odds.denominator);
      EXPECT_EQ(row.percentages, exact_percentages(c.deck, row.targets));
      // Holds for the last row alone, so stopping a row early or late fails.
      EXPECT_EQ(prints_as_certain(row.percentages[0]), i + 1 == rows.size());
    }
  }
}

TEST(ExactTableTest, RowOfFortyCardsWithThreeTargets) {
  const ExactRow row = exact_row(40, 3);
  // With three targets the last three lines are zero, and 36.358464 + 5.314586 + 0.204070 gives
  // the first, 41.877120.
  const char* expected[kReportLines] = {"41.877120", "36.358464", "5.314586",
                                        "0.204070",  "0.000000",  "0.000000",
                                        "0.000000"};
  for (int line = 0; line < kReportLines; ++line) {
    EXPECT_EQ(format_percentage(row.percentages[line]), expected[line]);
  }
}

}  // namespace
}  // namespace handodds
