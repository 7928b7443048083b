/*
 * Turns requests for trials into calls on the lane engine, and its counts into tallies. The two
 * plain batch entries differ in the options they hand to run_batch_with: a shared set the
 * environment may replace, or a fixed set with one thread. A stretch first finds the end of a
 * trial that may be under way, then deals whole trials through the one-thread entry. Dealing moves
 * the caller's generator state on, so successive calls continue one stream of values.
 */
#include "batch/batch.h"

#include "batch/batch_with.h"
#include "batch/engine_choice.h"
#include "check/dcheck.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

// Built with the defaults on first use and handed out by reference, so that
// use_engine_chosen_in_environment can replace it. That assignment takes no lock, so it must not
// run beside a batch.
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
  // ended[] is indexed by the targets dealt and exactly[] by one less: ended[1] goes to
  // exactly[0]. ended[0] has no slot, and run_stretch gets it back by subtraction.
  for (int n = 1; n <= kMaxTargetsDealt; ++n) {
    exactly[n - 1] = static_cast<int32_t>(counts.ended[n]);
  }
  return tallies_from_counts(trial_count, exactly);
}

BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng) {
  HANDODDS_DCHECK(batch_parameters_valid(deck_size, target_count));
  return run_batch_with(deck_size, target_count, trial_count, rng,
                        run_batch_options());
}

BatchTallies run_batch_on_calling_thread(int32_t deck_size,
                                         int32_t target_count,
                                         int32_t trial_count,
                                         RandomSource& rng) {
  // Kept apart from run_batch_options(), so a choice made in the environment never reaches this
  // path.
  static const LaneEngineOptions options = [] {
    LaneEngineOptions o = default_lane_options();
    o.threads = 1;
    return o;
  }();
  return run_batch_with(deck_size, target_count, trial_count, rng, options);
}

StretchTallies run_stretch(int32_t deck_size, int32_t target_count,
                           int32_t trial_count, uint32_t warm_up,
                           RandomSource& rng) {
  HANDODDS_DCHECK(batch_parameters_valid(deck_size, target_count));
  HANDODDS_DCHECK(trial_count >= 1);
  StretchTallies out;
  if (warm_up != 0) {
    const DeckRule rule(deck_size, target_count);
    // Steps back by going forward round the generator's cycle of 2^32 states: a warm_up of 100
    // becomes 4294967196 steps on.
    uint32_t state = advance_state(rng.state, (uint64_t{1} << 32) - warm_up);
    HandState hand;
    TrialCounts ignored;
    deal_values(rule, hand, state, warm_up, ignored);
    // A hand still in play means the warm-up stopped inside a trial. That trial is dealt to its
    // end and only its length is kept, as the lead; its tally belongs to no stretch trial.
    if (!hand.fresh())
      out.lead =
          static_cast<uint32_t>(deal_trials(rule, hand, state, 1, ignored));
    rng.state = state;
  }
  // Taken after the lead, so that out.values counts only the stretch's own trials.
  const uint32_t start = rng.state;
  const BatchTallies t =
      run_batch_on_calling_thread(deck_size, target_count, trial_count, rng);
  out.ended[0] = trial_count - t.at_least_one;
  for (int n = 1; n <= kMaxTargetsDealt; ++n) out.ended[n] = t.exactly[n - 1];
  // The distance between two 32-bit states cannot tell a full cycle from none, hence the limit of
  // fewer than 2^32 values.
  out.values = steps_between(start, rng.state);
  return out;
}

void skip_values(RandomSource& rng, uint32_t steps) {
  rng.state = advance_state(rng.state, steps);
}

ValuesTallies deal_values_fresh(int32_t deck_size, int32_t target_count,
                                uint32_t values, RandomSource& rng) {
  HANDODDS_DCHECK(batch_parameters_valid(deck_size, target_count));
  const DeckRule rule(deck_size, target_count);
  HandState hand;
  TrialCounts counts;
  deal_values(rule, hand, rng.state, values, counts);
  ValuesTallies out;
  for (int n = 0; n < kTargetCounts; ++n)
    out.ended[n] = static_cast<int32_t>(counts.ended[n]);
  // A trial cut off by the last value is missing from ended[] and shows only here, as a hand that
  // is not fresh.
  out.ends_trial = hand.fresh();
  return out;
}

}  // namespace handodds
