/*
 * Wraps the batch, odds and rule code in C functions that pass numbers and fixed-layout records to
 * the page's worker. The functions that deal build a generator from the state they are given and
 * hand back what they counted; no generator is kept between calls, so the caller carries the state
 * from one piece to the next. Records are static, one to a function, and are overwritten in place
 * by its next call.
 */
#include "web/page_engine.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "batch/batch.h"
#include "odds/exact_odds.h"
#include "odds/exact_table.h"
#include "odds/percentage.h"
#include "random/random_source.h"
#include "rule/batch_tallies.h"

namespace {

using namespace handodds;

// Every percentage the page shows lies from 0 to 100 and fits its cell; a
// text that did not would be cut, so it stops the engine instead.
void fill_figures(const std::array<double, kReportLines>& percentages,
                  PageFigures& out) {
  for (int line = 0; line < kReportLines; ++line) {
    const std::string text = format_percentage(percentages[line]);
    // The ending NUL needs a byte too, so a cell of 12 holds at most 11 characters; "100.000000"
    // takes 10. The copy below takes size + 1 bytes to bring the NUL along.
    if (text.size() >= sizeof out.figures[line]) std::abort();
    std::memcpy(out.figures[line], text.c_str(), text.size() + 1);
  }
}

}  // namespace

extern "C" {

uint32_t page_seeded_state(uint32_t seed) {
  RandomSource rng;
  rng.seed(seed);
  return rng.state;
}

int page_deck_allowed(int32_t deck) { return deck_size_allowed(deck); }

int32_t page_min_targets(int32_t deck) { return min_target_count(deck); }

int page_targets_allowed(int32_t deck, int32_t targets) {
  return batch_parameters_valid(deck, targets);
}

// The page's worker deals on a thread of its own, with no threads to start.
const PageBatch* page_run(int32_t deck, int32_t targets, int32_t trials,
                          uint32_t state) {
  static PageBatch batch;
  RandomSource rng;
  rng.state = state;
  const BatchTallies t =
      run_batch_on_calling_thread(deck, targets, trials, rng);
  batch.tallies[0] = t.at_least_one;
  // exactly[0] counts the trials with one target card, so it goes to slot 1, after the
  // at-least-one tally in slot 0.
  for (int n = 0; n < kMaxTargetsDealt; ++n)
    batch.tallies[n + 1] = t.exactly[n];
  batch.state = rng.state;
  return &batch;
}

const PageStretch* page_stretch(int32_t deck, int32_t targets, int32_t trials,
                                uint32_t from, uint32_t offset,
                                uint32_t warm_up) {
  static PageStretch stretch;
  RandomSource rng;
  rng.state = from;
  // The skip comes before the run, so the warm-up and the lead are counted from `offset` values
  // after `from`, not from `from` itself.
  skip_values(rng, offset);
  const StretchTallies t = run_stretch(deck, targets, trials, warm_up, rng);
  for (size_t n = 0; n < t.ended.size(); ++n) stretch.ended[n] = t.ended[n];
  stretch.lead = t.lead;
  stretch.values = t.values;
  stretch.state = rng.state;
  return &stretch;
}

const PageValues* page_join(int32_t deck, int32_t targets, uint32_t values,
                            uint32_t from, uint32_t offset) {
  static PageValues join;
  RandomSource rng;
  rng.state = from;
  skip_values(rng, offset);
  const ValuesTallies t = deal_values_fresh(deck, targets, values, rng);
  for (size_t n = 0; n < t.ended.size(); ++n) join.ended[n] = t.ended[n];
  join.ends_trial = t.ends_trial ? 1 : 0;
  return &join;
}

const char* page_label(int32_t line) {
  return report_label(line, LabelEncoding::kUtf8);
}

const PageFigures* page_report(int32_t trial_count, int32_t e1, int32_t e2,
                               int32_t e3, int32_t e4, int32_t e5, int32_t e6) {
  static PageFigures report;
  // At least one is not passed in but follows from the six counts: 360, 56 and 3 of 1000 trials
  // make 419, or 41.900000.
  fill_figures(report_percentages(
                   tallies_from_counts(trial_count, {e1, e2, e3, e4, e5, e6})),
               report);
  return &report;
}

const PageFigures* page_exact(int32_t deck, int32_t targets) {
  static PageFigures exact;
  fill_figures(exact_percentages(deck, targets), exact);
  return &exact;
}

const PageTable* page_table(int32_t deck) {
  static PageTable table;
  const std::vector<ExactRow> rows = exact_table(deck);
  // Rows past this count keep what an earlier, longer table left in them, so a reader must stop at
  // `rows`.
  table.rows = static_cast<int32_t>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    table.row[i].targets = rows[i].targets;
    fill_figures(rows[i].percentages, table.row[i].figures);
  }
  return &table;
}

int32_t page_fewest_targets(int32_t deck, int32_t whole, const char* decimals) {
  DecimalPercent p;
  p.whole = whole;
  p.decimals = decimals;
  const std::optional<int32_t> fewest = fewest_targets_reaching(deck, p);
  // 0 is a real answer, as when 0 per cent is asked for, so -1 stands for none.
  return fewest ? *fewest : -1;
}

}  // extern "C"
