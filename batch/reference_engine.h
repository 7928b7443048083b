#ifndef HANDODDS_BATCH_REFERENCE_ENGINE_H_
#define HANDODDS_BATCH_REFERENCE_ENGINE_H_

#include <cstdint>

#include "batch/batch.h"
#include "random/random_source.h"
#include "rule/trial.h"

namespace handodds {

// The trial rules written as plainly as possible: one generator step, one
// remainder and one scan of the hand for every draw. Built only into the
// tests and the benchmark, where it is the yardstick the fast engine must
// match tally for tally, and beat on time.
BatchTallies reference_run_batch(int32_t deck_size, int32_t target_count,
                                 int32_t trial_count, RandomSource& rng);

// The program's own run_trial called once per trial: the straightforward
// engine the benchmark times the lanes against.
BatchTallies straightforward_run_batch(int32_t deck_size, int32_t target_count,
                                       int32_t trial_count, RandomSource& rng);

}  // namespace handodds

#endif  // HANDODDS_BATCH_REFERENCE_ENGINE_H_
