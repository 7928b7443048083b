/*
 * Holds the page's functions to the same results as the reference engine and to known figures. The
 * two batch tests play the worker's part: they deal a batch in pieces or in joined stretches,
 * carry the generator's state along, and compare tallies and end state with one uninterrupted
 * reference run from the same seed. The other tests pin printed digits, table bounds, the lifetime
 * of records and the limits of the rule.
 */
#include "web/page_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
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
      // The record is read out in full before the next page_run overwrites it.
      for (int i = 0; i < kReportLines; ++i) sums[i] += batch->tallies[i];
      state = batch->state;
      total += piece;
    }
    RandomSource rng;
    rng.seed(c.seed);
    const BatchTallies whole =
        reference_run_batch(c.deck, c.targets, total, rng);
    // Equal end states show that the pieces took exactly as many values as the whole run, which
    // equal tallies alone would not.
    EXPECT_EQ(state, rng.state);
    EXPECT_EQ(sums[0], whole.at_least_one);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(sums[n + 1], whole.exactly[n]);
  }
}

// The page's rule for several workers (web/app/run.js): a round's stretches
// start `step` values apart, each after a warm-up, and are joined in
// stream order with page_join; a stretch that does not join, or that would
// pass the batch's end, ends the round; the rest is dealt from the true end.
// Whatever the workers, warm-ups and steps, the tallies and the end state
// are those of the whole batch dealt one trial after another.
TEST(PageEngineTest, StretchesJoinedTallyAsTheWholeBatch) {
  struct Case {
    int32_t deck, targets, trials, workers, per;
    uint32_t step_scale_percent, warm_up;
  };
  const Case cases[] = {
      {40, 3, 200000, 2, 60000, 100, 1000},
      {40, 3, 200000, 4, 30000, 103, 65536},
      {200, 1, 150000, 3, 40000, 97, 4096},
      {200, 2, 100000, 2, 30000, 100, 3},  // warm-ups too short to join
      {6, 6, 50000, 4, 10000, 100, 0},     // no warm-up: few joins
      {9, 0, 100000, 8, 9000, 110, 500},
      {15, 5, 100000, 2, 49000, 100, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.deck << "/" << c.targets << " on " << c.workers);
    uint32_t state = page_seeded_state(7);
    std::array<int64_t, kMaxTargetsDealt + 1> ended{};
    int64_t done = 0;
    // The average number of values a trial takes, measured on 1000 trials. `state` is not moved
    // on, so these trials are dealt again as part of the batch.
    double per_value =
        page_stretch(c.deck, c.targets, 1000, state, 0, 0)->values / 1000.0;
    int rounds = 0;
    int joined = 0;
    // The limit on rounds keeps a failure to advance from hanging the test; the check of `done`
    // after the loop then fails instead.
    while (done < c.trials && rounds < 1000) {
      ++rounds;
      const int64_t rest = c.trials - done;
      const int32_t per =
          static_cast<int32_t>(std::min<int64_t>(c.per, rest / c.workers));
      // Near the end of the batch the shares get too small to split: with 8 workers this happens
      // once fewer than 8000 trials are left, and one stretch from a known trial start deals them
      // all.
      if (per < 1000) {
        const PageStretch* s = page_stretch(
            c.deck, c.targets, static_cast<int32_t>(rest), state, 0, 0);
        for (int n = 0; n <= kMaxTargetsDealt; ++n) ended[n] += s->ended[n];
        state = s->state;
        done += rest;
        break;
      }
      // The expected length of a stretch in values, scaled so that starts fall late (103, 110) or
      // early (97) and both gaps and overlaps are likely to arise.
      const uint32_t step =
          static_cast<uint32_t>(per * per_value * c.step_scale_percent / 100);
      std::vector<PageStretch> stretches;
      for (int k = 0; k < c.workers; ++k) {
        // Copied by value, since each call reuses the one record. The first stretch starts at a
        // true trial start and needs no warm-up; for the others it is capped at k * step, so that
        // it never reaches back before the round's start.
        stretches.push_back(*page_stretch(
            c.deck, c.targets, per, state, k * step,
            k == 0 ? 0 : std::min<uint32_t>(k * step, c.warm_up)));
      }
      std::array<int64_t, kMaxTargetsDealt + 1> sum{};
      for (int n = 0; n <= kMaxTargetsDealt; ++n)
        sum[n] = stretches[0].ended[n];
      int64_t trials = per;
      // `at` is where the joined trials end, counted in values from the round's start, and
      // `at_state` is the generator's state there. The two must move together.
      int64_t at = stretches[0].values;
      uint32_t at_state = stretches[0].state;
      for (int k = 1; k < c.workers; ++k) {
        const PageStretch& s = stretches[k];
        const int64_t from = int64_t{k} * step + s.lead;
        std::array<int64_t, kMaxTargetsDealt + 1> part{};
        // If the stretch starts past `at`, nobody has dealt the values between, so they are dealt
        // from `at_state`. If it starts before, the values from its start to `at` were dealt
        // twice. With `at` at 1000, a start at 1040 means 40 values to add and a start at 960
        // means 40 to take away.
        const PageValues* j =
            from >= at
                ? page_join(c.deck, c.targets, static_cast<uint32_t>(from - at),
                            at_state, 0)
                : page_join(c.deck, c.targets, static_cast<uint32_t>(at - from),
                            state, static_cast<uint32_t>(from));
        // The values dealt must end a trial exactly at the far side of the gap or overlap.
        // Otherwise the stretch's trials are cut at other places than the batch's, and its tallies
        // cannot be used; later stretches are dropped with it.
        if (!j->ends_trial) break;
        int64_t part_trials = 0;
        for (int n = 0; n <= kMaxTargetsDealt; ++n) {
          part[n] =
              from >= at ? s.ended[n] + j->ended[n] : s.ended[n] - j->ended[n];
          part_trials += part[n];
        }
        // Trials dealt in a gap come on top of the shares, so a round can exceed `rest` even
        // though the shares alone cannot. Nothing of this stretch has been added yet, so leaving
        // here keeps the sums whole.
        if (trials + part_trials > rest) break;
        for (int n = 0; n <= kMaxTargetsDealt; ++n) sum[n] += part[n];
        trials += part_trials;
        at = from + s.values;
        at_state = s.state;
        ++joined;
      }
      for (int n = 0; n <= kMaxTargetsDealt; ++n) ended[n] += sum[n];
      done += trials;
      // The next round starts where the last joined stretch ended, so trials of dropped stretches
      // are dealt again and not lost.
      state = at_state;
    }
    RandomSource rng;
    rng.seed(7);
    const BatchTallies whole =
        reference_run_batch(c.deck, c.targets, c.trials, rng);
    EXPECT_EQ(done, c.trials);
    EXPECT_EQ(state, rng.state);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(ended[n + 1], whole.exactly[n]);
    // Without this a batch could pass with every stretch dropped and the joining arithmetic never
    // tried. The cases with warm-ups of 0 and 3 are let off, as they may seldom join.
    if (c.warm_up >= 1000) {
      EXPECT_GT(joined, 0);
    }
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
  // Counts 0 to 34 make 35 rows, so here a row's index equals its target count.
  ASSERT_EQ(table->rows, 35);
  EXPECT_EQ(table->row[0].targets, 0);
  EXPECT_EQ(figures_of(table->row[0].figures)[0], "0.000000");
  EXPECT_EQ(table->row[3].targets, 3);
  EXPECT_EQ(figures_of(table->row[3].figures), figures_of(*page_exact(40, 3)));
  EXPECT_EQ(table->row[34].targets, 34);
  EXPECT_EQ(figures_of(table->row[34].figures)[0], "100.000000");
  // A deck of 7 cards starts at its fewest allowed count.
  table = page_table(7);
  // The single row is both the fewest allowed count and the last, so the index no longer equals
  // the count.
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
  // Copies to compare with later: the pointers lead to records that calls may change, so comparing
  // through them alone would prove nothing.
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
    // A function's own record is expected to change, so it is left out of the check for its own
    // call.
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
    // Puts back the record just overwritten, so that the next call is checked against the same
    // starting contents.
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
  // The target count may exceed the deck size: 199 is allowed with a deck of 40, and 200 is the
  // first refused.
  EXPECT_TRUE(page_targets_allowed(40, 199));
  EXPECT_FALSE(page_targets_allowed(40, 200));
  EXPECT_EQ(page_fewest_targets(40, 50, ""), 4);
  // Three targets in 40 have odds of 41.877120, as page_exact prints them. Asking for 41.87712 is
  // met by 3, and one more in the sixth decimal already needs 4.
  EXPECT_EQ(page_fewest_targets(40, 41, "87712"), 3);
  EXPECT_EQ(page_fewest_targets(40, 41, "877121"), 4);
  EXPECT_EQ(page_fewest_targets(40, 0, ""), 0);
}

}  // namespace
}  // namespace handodds
