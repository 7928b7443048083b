#include "web/page_engine.h"

#include <optional>
#include <string>

#include "batch/batch.h"
#include "odds/exact_odds.h"
#include "odds/exact_table.h"
#include "odds/percentage.h"
#include "odds/report.h"
#include "random/random_source.h"
#include "rule/batch_tallies.h"
#include "rule/rule.h"

namespace {

using namespace handodds;

// The page has no threads: a worker deals on its own thread, and the best
// vector unit the build has is taken.
LaneEngineOptions page_options() {
  LaneEngineOptions options = default_lane_options();
  options.threads = 1;
  return options;
}

std::string& text_of(int which) {
  static std::string texts[4];
  return texts[which];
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

const char* page_run(int32_t deck, int32_t targets, int32_t trials,
                     uint32_t state) {
  static const LaneEngineOptions options = page_options();
  RandomSource rng;
  rng.state = state;
  const BatchTallies t = run_batch_with(deck, targets, trials, rng, options);
  std::string& text = text_of(0);
  text = std::to_string(t.at_least_one);
  for (const int32_t n : t.exactly) text += ',' + std::to_string(n);
  text += ',' + std::to_string(rng.state);
  return text.c_str();
}

const char* page_report(int32_t trial_count, int32_t at_least_one, int32_t e1,
                        int32_t e2, int32_t e3, int32_t e4, int32_t e5,
                        int32_t e6) {
  BatchTallies t;
  t.trial_count = trial_count;
  t.at_least_one = at_least_one;
  t.exactly = {e1, e2, e3, e4, e5, e6};
  std::string& text = text_of(1);
  text = format_report_lines(report_percentages(t), LabelEncoding::kUtf8);
  return text.c_str();
}

const char* page_exact(int32_t deck, int32_t targets) {
  std::string& text = text_of(2);
  text = format_report_lines(exact_percentages(deck, targets),
                             LabelEncoding::kUtf8);
  return text.c_str();
}

const char* page_table(int32_t deck) {
  std::string& text = text_of(3);
  text.clear();
  for (const ExactRow& row : exact_table(deck)) {
    text += std::to_string(row.targets);
    for (const double value : row.percentages) {
      text += ' ' + format_percentage(value);
    }
    text += '\n';
  }
  return text.c_str();
}

int32_t page_fewest_targets(int32_t deck, int32_t whole, const char* decimals) {
  DecimalPercent p;
  p.whole = whole;
  p.decimals = decimals;
  const std::optional<int32_t> fewest = fewest_targets_reaching(deck, p);
  return fewest ? *fewest : -1;
}

}  // extern "C"
