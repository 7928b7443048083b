#ifndef HANDODDS_BATCH_BATCH_H_
#define HANDODDS_BATCH_BATCH_H_

// The program's entry into the engine: a batch of trials, tallied, dealt by
// the lanes on the machine's threads.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "random/random_source.h"
#include "rule/batch_tallies.h"

namespace handodds {

// Runs `trial_count` trials (none when it is 0 or less) and tallies them,
// with the draws and the generator's end state of running them one after
// another with run_trial (reference/trial.h), however the lanes and threads
// deal them. Requires batch_parameters_valid(deck_size, target_count).
BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng);

// Reads the engine the user chose in the environment (HANDODDS_VECTOR and
// HANDODDS_THREADS, see engine_choice.h), and has every later run_batch()
// deal with it; until then run_batch() deals with the lane engine's
// defaults (the machine's threads, two at most, and the best vector unit).
// The program calls it once, at start, before its first batch. Gives a line
// (without its line feed) for each value ignored, for standard error.
std::vector<std::string> use_engine_chosen_in_environment();

// run_batch on the calling thread alone, with the best vector unit the
// build has and the processor runs, whatever the environment chose: for a
// front end that deals on a thread of its own (the page's worker).
BatchTallies run_batch_on_calling_thread(int32_t deck_size,
                                         int32_t target_count,
                                         int32_t trial_count,
                                         RandomSource& rng);

// Stretches of one batch dealt side by side by dealers that cannot share
// memory (the page's workers), each from a generator state the caller jumps
// to. A stretch starts where a trial may be under way, so its dealer first
// falls into step: it deals `warm_up` values before that state from a fresh
// hand and then up to the first end of a trial; from there it deals whole
// trials. The caller joins the stretches with deal_values_fresh, which
// tells whether a stretch began where the true stream ends a trial.

// Trials ended, by the target cards they dealt (0 to 6).
using TrialTallies = std::array<int32_t, kMaxTargetsDealt + 1>;

struct StretchTallies {
  TrialTallies ended{};  // the stretch's trials
  uint32_t lead = 0;     // values from the state given to its first trial
  uint32_t values = 0;   // values its trials took
};

// Deals a stretch of `trial_count` trials (1 or more) as above, with no
// warm-up when `warm_up` is 0 (the state given starts a trial); `rng` ends
// after its last value. Requires batch_parameters_valid(deck_size,
// target_count), and fewer than 2^32 values in all.
StretchTallies run_stretch(int32_t deck_size, int32_t target_count,
                           int32_t trial_count, uint32_t warm_up,
                           RandomSource& rng);

// Moves `rng` `steps` values on at once, as the stretches' dealers start.
void skip_values(RandomSource& rng, uint32_t steps);

struct ValuesTallies {
  TrialTallies ended{};    // trials ended within the values
  bool ends_trial = true;  // the last value ended a trial (or none dealt)
};

// Deals `values` values from a fresh hand at `rng`'s state, one trial after
// another. Requires batch_parameters_valid(deck_size, target_count).
ValuesTallies deal_values_fresh(int32_t deck_size, int32_t target_count,
                                uint32_t values, RandomSource& rng);

}  // namespace handodds

#endif  // HANDODDS_BATCH_BATCH_H_
