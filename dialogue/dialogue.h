#ifndef HANDODDS_DIALOGUE_DIALOGUE_H_
#define HANDODDS_DIALOGUE_DIALOGUE_H_

#include <cstdint>

#include "batch/batch.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "random/clock_seed.h"
#include "random/random_source.h"

namespace handodds {

// What a pass calls out to; tests and the fuzzer replace them to fix the
// clock or to cap the work of a batch.
struct DialogueHooks {
  uint32_t (*clock)() = clock_seed;
  BatchTallies (*batch)(int32_t deck_size, int32_t target_count,
                        int32_t trial_count, RandomSource& rng) = run_batch;
};

// Writes the report of a batch. Requires t.trial_count != 0.
void print_report(const BatchTallies& t, ConsoleOutput& out);

// Runs passes (three questions, a batch seeded from the clock, the report,
// the repeat question) until the player answers the repeat question with 1
// or more, or the input ends. A refused answer gets a notice, the rest of
// its line is dropped and the question is asked again. Once a write to `out`
// has failed no further batch is dealt: nobody would see its report.
// Returns the exit status: 0, or kExitOutputLost when output could not be
// written; output still held is written out first.
constexpr int kExitOutputLost = 1;
int run_dialogue(ConsoleInput& in, ConsoleOutput& out, RandomSource& rng,
                 const DialogueHooks& hooks = DialogueHooks());

}  // namespace handodds

#endif  // HANDODDS_DIALOGUE_DIALOGUE_H_
