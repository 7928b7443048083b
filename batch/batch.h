#ifndef HANDODDS_BATCH_BATCH_H_
#define HANDODDS_BATCH_BATCH_H_

// The program's entry into the engine: a batch of trials, tallied, dealt by
// the lanes on the machine's threads.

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

}  // namespace handodds

#endif  // HANDODDS_BATCH_BATCH_H_
