#include "batch/batch.h"

#include "batch/engine_choice.h"

namespace handodds {
namespace {

LaneEngineOptions& run_batch_options() {
  static LaneEngineOptions options = default_lane_options();
  return options;
}

}  // namespace

std::vector<std::string> use_engine_chosen_in_environment() {
  const EngineChoice choice = engine_choice_from_environment();
  run_batch_options() = choice.options;
  return choice.notices;
}

BatchTallies run_batch_with(int32_t deck_size, int32_t target_count,
                            int32_t trial_count, RandomSource& rng,
                            const LaneEngineOptions& options,
                            LaneEngineReport* report) {
  BatchTallies tallies;
  tallies.trial_count = trial_count;
  const TrialCounts counts = deal_batch(deck_size, target_count, trial_count,
                                        rng.state, options, report);
  for (int n = 1; n <= kMaxTargetsDealt; ++n) {
    tallies.exactly[n - 1] = static_cast<int32_t>(counts.ended[n]);
    tallies.at_least_one += tallies.exactly[n - 1];
  }
  return tallies;
}

BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng) {
  return run_batch_with(deck_size, target_count, trial_count, rng,
                        run_batch_options());
}

}  // namespace handodds
