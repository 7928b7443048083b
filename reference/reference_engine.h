#ifndef HANDODDS_REFERENCE_REFERENCE_ENGINE_H_
#define HANDODDS_REFERENCE_REFERENCE_ENGINE_H_

// The straightforward readings of the rule, built into the tests, the
// fuzzers and the benchmarks and never into the program.
//
// The program deals every batch through the lanes (batch/batch.h), which
// deal a trial as a machine of one value a step (rule/hand_state.h) and
// never call a whole trial. What the lanes must give, tally for tally and
// down to the generator's end state, is what these give:
//
// - run_trial (reference/trial.h) is the rule as one function, a trial at a
//   time; straightforward_run_batch calls it once per trial. The benchmarks
//   time the lanes against it, so it is the plain program one would write.
// - reference_run_batch is a second literal reading, written apart from
//   run_trial on purpose, so that a slip in one reading is not copied into
//   the other, and a test that compares the lanes with it does not compare
//   them with code they share.
//
// What holds the lanes to them: the differential tests
// (lanes/lane_engine_test.cpp against both, every deck, every unit, layout
// and thread count; lanes/serial_dealer_test.cpp; web/page_engine_test.cpp
// for batches dealt in pieces), the batch fuzzer (fuzz/batch_fuzzer.cpp)
// and the determinism signature (batch/signature_test.cpp), whose tallies
// were taken from them and must never change.

#include <cstdint>

#include "random/random_source.h"
#include "reference/trial.h"
#include "rule/batch_tallies.h"

namespace handodds {

// The trial rules written as plainly as possible: one generator step, one
// remainder and one scan of the hand for every draw.
BatchTallies reference_run_batch(int32_t deck_size, int32_t target_count,
                                 int32_t trial_count, RandomSource& rng);

// run_trial called once per trial: the straightforward engine the
// benchmarks time the lanes against.
BatchTallies straightforward_run_batch(int32_t deck_size, int32_t target_count,
                                       int32_t trial_count, RandomSource& rng);

}  // namespace handodds

#endif  // HANDODDS_REFERENCE_REFERENCE_ENGINE_H_
