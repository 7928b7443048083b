#ifndef HANDODDS_BATCH_BATCH_H_
#define HANDODDS_BATCH_BATCH_H_

// The program's entry into the engine: a batch of trials, tallied, dealt by
// the lanes on the machine's threads.

#include <cstdint>

#include "lanes/lane_engine.h"
#include "random/random_source.h"
#include "rule/batch_tallies.h"

namespace handodds {

// Runs `trial_count` trials (none when it is 0 or less) and tallies them,
// with the draws and the generator's end state of running them one after
// another with run_trial, however the lanes and threads deal them.
// Requires batch_parameters_valid(deck_size, target_count).
BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng);

// Sets the options every later run_batch() deals with; until then it deals
// with default_lane_options(). The program sets them once, at start, before
// its first batch (see engine_choice.h).
void set_run_batch_options(const LaneEngineOptions& options);

// run_batch with explicit options, for the tests and the benchmark.
BatchTallies run_batch_with(int32_t deck_size, int32_t target_count,
                            int32_t trial_count, RandomSource& rng,
                            const LaneEngineOptions& options,
                            LaneEngineReport* report = nullptr);

}  // namespace handodds

#endif  // HANDODDS_BATCH_BATCH_H_
