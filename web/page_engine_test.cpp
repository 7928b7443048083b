#include "web/page_engine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "odds/exact_odds.h"
#include "odds/report.h"
#include "random/random_source.h"
#include "reference/reference_engine.h"

namespace handodds {
namespace {

std::vector<int64_t> numbers(const std::string& text) {
  std::vector<int64_t> values;
  std::stringstream in(text);
  std::string cell;
  while (std::getline(in, cell, ',')) values.push_back(std::stoll(cell));
  return values;
}

// A batch dealt by the page in pieces, each from the state the last one
// ended in, as the page's worker deals it: its summed tallies and its end
// state are the whole batch's, dealt one trial after another.
TEST(PageEngineTest, PiecesTallyAsTheWholeBatch) {
  struct Case {
    int32_t deck, targets;
    uint32_t seed;
    std::vector<int32_t> pieces;
  };
  const Case cases[] = {
      {40, 3, 1152021678u, {1, 2047, 2048, 100000, 3}},
      {200, 1, 1u, {65536, 65536, 1}},
      {6, 6, 4294967295u, {7, 1000}},
      {9, 0, 12345u, {300000, 1, 299999}},
      {7, 2, 99u, {5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deck << "/" << c.targets);
    uint32_t state = page_seeded_state(c.seed);
    std::vector<int64_t> sums(7, 0);
    int32_t total = 0;
    for (const int32_t piece : c.pieces) {
      const std::vector<int64_t> v =
          numbers(page_run(c.deck, c.targets, piece, state));
      ASSERT_EQ(v.size(), 8u);
      for (int i = 0; i < 7; ++i) sums[i] += v[i];
      state = static_cast<uint32_t>(v[7]);
      total += piece;
    }
    RandomSource rng;
    rng.seed(c.seed);
    const BatchTallies whole =
        reference_run_batch(c.deck, c.targets, total, rng);
    EXPECT_EQ(state, rng.state);
    EXPECT_EQ(sums[0], whole.at_least_one);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(sums[n + 1], whole.exactly[n]);
  }
}

TEST(PageEngineTest, ReportAndExactOddsAreTheConsolesLines) {
  BatchTallies t;
  t.trial_count = 1000;
  t.at_least_one = 419;
  t.exactly = {360, 56, 3, 0, 0, 0};
  EXPECT_EQ(page_report(1000, 419, 360, 56, 3, 0, 0, 0),
            format_report_lines(report_percentages(t), LabelEncoding::kUtf8));
  EXPECT_EQ(page_exact(40, 3), format_report_lines(exact_percentages(40, 3),
                                                   LabelEncoding::kUtf8));
}

TEST(PageEngineTest, TableRunsUpToTheFirstCertainCount) {
  const std::string table = page_table(40);
  EXPECT_EQ(table.rfind("0 0.000000 0.000000", 0), 0u);
  EXPECT_NE(table.find("\n3 41.877120 36.358464 5.314586 0.204070 "),
            std::string::npos);
  const size_t last = table.rfind('\n', table.size() - 2);
  EXPECT_EQ(table.substr(last + 1).rfind("34 100.000000 ", 0), 0u) << table;
  // A deck of 7 cards starts at its fewest allowed count.
  EXPECT_EQ(std::string(page_table(7)).rfind("2 ", 0), 0u);
}

TEST(PageEngineTest, LimitsAndFewestTargets) {
  EXPECT_FALSE(page_deck_allowed(5));
  EXPECT_TRUE(page_deck_allowed(6));
  EXPECT_FALSE(page_deck_allowed(201));
  EXPECT_EQ(page_min_targets(7), 2);
  EXPECT_FALSE(page_targets_allowed(7, 1));
  EXPECT_TRUE(page_targets_allowed(40, 199));
  EXPECT_FALSE(page_targets_allowed(40, 200));
  EXPECT_EQ(page_fewest_targets(40, 50, ""), 4);
  EXPECT_EQ(page_fewest_targets(40, 41, "87712"), 3);
  EXPECT_EQ(page_fewest_targets(40, 41, "877121"), 4);
  EXPECT_EQ(page_fewest_targets(40, 0, ""), 0);
}

}  // namespace
}  // namespace handodds
