#include "batch/batch.h"

#include "batch/batch_with.h"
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
  const TrialCounts counts = deal_batch(deck_size, target_count, trial_count,
                                        rng.state, options, report);
  std::array<int32_t, kMaxTargetsDealt> exactly;
  for (int n = 1; n <= kMaxTargetsDealt; ++n) {
    exactly[n - 1] = static_cast<int32_t>(counts.ended[n]);
  }
  return tallies_from_counts(trial_count, exactly);
}

BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng) {
  return run_batch_with(deck_size, target_count, trial_count, rng,
                        run_batch_options());
}

BatchTallies run_batch_on_calling_thread(int32_t deck_size,
                                         int32_t target_count,
                                         int32_t trial_count,
                                         RandomSource& rng) {
  static const LaneEngineOptions options = [] {
    LaneEngineOptions o = default_lane_options();
    o.threads = 1;
    return o;
  }();
  return run_batch_with(deck_size, target_count, trial_count, rng, options);
}

}  // namespace handodds
