#include "web/page_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random/random_source.h"
#include "reference/reference_engine.h"

namespace handodds {
namespace {

using Figures = std::vector<std::string>;

Figures figures_of(const PageFigures& f) {
  return Figures(std::begin(f.figures), std::end(f.figures));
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
    std::array<int64_t, kReportLines> sums{};
    int32_t total = 0;
    for (const int32_t piece : c.pieces) {
      const PageBatch* batch = page_run(c.deck, c.targets, piece, state);
      for (int i = 0; i < kReportLines; ++i) sums[i] += batch->tallies[i];
      state = batch->state;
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

TEST(PageEngineTest, ReportAndExactOddsAreTheConsolesFigures) {
  EXPECT_EQ(figures_of(*page_report(1000, 360, 56, 3, 0, 0, 0)),
            (Figures{"41.900000", "36.000000", "5.600000", "0.300000",
                     "0.000000", "0.000000", "0.000000"}));
  // At least one is worked out from the six counts.
  EXPECT_EQ(figures_of(*page_report(3, 1, 1, 1, 0, 0, 0)),
            (Figures{"100.000000", "33.333333", "33.333333", "33.333333",
                     "0.000000", "0.000000", "0.000000"}));
  EXPECT_EQ(figures_of(*page_exact(40, 3)),
            (Figures{"41.877120", "36.358464", "5.314586", "0.204070",
                     "0.000000", "0.000000", "0.000000"}));
  EXPECT_EQ(std::string(page_label(0)), "\xE5\xAD\x98\xE5\x9C\xA8");  // 存在
  EXPECT_EQ(std::string(page_label(6)), "\xE5\x85\xAD\xE6\x9E\x9A");  // 六枚
}

TEST(PageEngineTest, TableRunsUpToTheFirstCertainCount) {
  const PageTable* table = page_table(40);
  ASSERT_EQ(table->rows, 35);
  EXPECT_EQ(table->row[0].targets, 0);
  EXPECT_EQ(figures_of(table->row[0].figures)[0], "0.000000");
  EXPECT_EQ(table->row[3].targets, 3);
  EXPECT_EQ(figures_of(table->row[3].figures), figures_of(*page_exact(40, 3)));
  EXPECT_EQ(table->row[34].targets, 34);
  EXPECT_EQ(figures_of(table->row[34].figures)[0], "100.000000");
  // A deck of 7 cards starts at its fewest allowed count.
  table = page_table(7);
  EXPECT_EQ(table->rows, 1);
  EXPECT_EQ(table->row[0].targets, 2);
}

// Each function's record lives until its own next call, whatever else the
// worker asks in between.
TEST(PageEngineTest, RecordsLiveUntilTheNextCallOfTheSameFunction) {
  const PageFigures* report = page_report(1000, 360, 56, 3, 0, 0, 0);
  const PageFigures* exact = page_exact(9, 0);
  const PageTable* table = page_table(6);
  const PageBatch* batch = page_run(40, 3, 1000, page_seeded_state(1));
  const PageBatch kept = *batch;
  const Figures report_figures = figures_of(*report);
  const Figures exact_figures = figures_of(*exact);

  const struct {
    const char* call;
    void (*make)();
  } others[] = {
      {"page_report", [] { page_report(7, 1, 2, 3, 0, 0, 1); }},
      {"page_exact", [] { page_exact(200, 1); }},
      {"page_table", [] { page_table(200); }},
      {"page_run", [] { page_run(6, 6, 5, 1u); }},
      {"page_label", [] { page_label(3); }},
      {"page_fewest_targets", [] { page_fewest_targets(40, 50, "5"); }},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.call);
    other.make();
    const std::string name = other.call;
    if (name != "page_report") {
      EXPECT_EQ(figures_of(*report), report_figures);
    }
    if (name != "page_exact") {
      EXPECT_EQ(figures_of(*exact), exact_figures);
    }
    if (name != "page_table") {
      EXPECT_EQ(table->rows, 1);
      EXPECT_EQ(table->row[0].targets, 1);
    }
    if (name != "page_run") {
      EXPECT_EQ(std::vector<int32_t>(std::begin(batch->tallies),
                                     std::end(batch->tallies)),
                std::vector<int32_t>(std::begin(kept.tallies),
                                     std::end(kept.tallies)));
      EXPECT_EQ(batch->state, kept.state);
    }
    report = page_report(1000, 360, 56, 3, 0, 0, 0);
    exact = page_exact(9, 0);
    table = page_table(6);
    batch = page_run(40, 3, 1000, page_seeded_state(1));
  }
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
