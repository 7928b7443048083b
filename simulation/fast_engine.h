#ifndef HANDODDS_SIMULATION_FAST_ENGINE_H_
#define HANDODDS_SIMULATION_FAST_ENGINE_H_

// The machinery behind run_batch, open to the tests and the benchmark so
// that every path (vector and scalar generator, one and two threads, the
// meeting of the threads and its fallbacks) can be driven on purpose.
// Every choice made here changes the speed only: the tallies and the
// generator's state after a batch are those of the plain rules, draw for
// draw.

#include <cstddef>
#include <cstdint>

#include "random/random_source.h"
#include "simulation/trial_engine.h"

namespace handodds {

// The vector instructions the generator and the dealer's look-ahead use;
// each gives the very same bytes as the plain code.
enum class VectorUnit { kNone, kAvx2, kAvx512 };

// How the two threads keep pace. The program lets them run freely; the tests
// hold the first one back so that the second thread's start, or its whole
// speculative run, comes first, which makes the way the work is shared a
// matter of the stream alone, not of the scheduler.
enum class Pacing { kFree, kSecondStartsFirst, kSecondRunsAhead };

struct EngineOptions {
  // Threads to use; anything below 2 runs on the calling thread alone.
  int threads = 1;
  // Vector instructions to use; where the CPU lacks them, the best it has.
  VectorUnit vector = VectorUnit::kAvx512;
  // Batches smaller than this start no thread: the work is over before a
  // second thread could pay for itself, the more so on a busy machine where
  // it may take milliseconds to be scheduled.
  int32_t min_parallel_trials = 1 << 22;
  // Trials the second thread deals from the batch's start to estimate how
  // many values a trial takes, and so where the second half begins.
  int32_t pilot_trials = 4096;
  // Trial starts the second thread records for the first one to meet.
  int32_t recorded_starts = 1 << 12;
  // Trials between the second thread's checkpoints.
  int32_t checkpoint_trials = 1 << 15;
  // Where the second thread starts, as a share of the remaining trials in
  // 1/1024ths; tests move it to force one thread or the other to overrun.
  int32_t split_per_1024 = 512;
  Pacing pacing = Pacing::kFree;
};

// What a batch did, for the tests: which way the work was shared.
struct EngineReport {
  bool parallel = false;     // a second thread was started
  bool met = false;          // the first thread met the second's trials
  bool rolled_back = false;  // the second thread overran and dealt again
};

// The options run_batch uses: the machine's threads (at most two are used)
// and the best vector instructions the CPU has.
EngineOptions default_engine_options();

bool vector_unit_supported(VectorUnit unit);
VectorUnit best_vector_unit();

// The generator's state after `steps` further steps from `state`.
uint32_t advance_state(uint32_t state, uint64_t steps);

// Steps the generator `count` times from `state` and writes each value's
// remainder by `deck_size` (6..200) to `out`; `state` ends as after the last
// step, using `vector` where the CPU has it.
void generate_card_indices(uint32_t& state, int32_t deck_size, uint8_t* out,
                           size_t count, VectorUnit vector);

// run_batch with explicit options. Requires
// batch_parameters_valid(deck_size, target_count).
BatchTallies run_batch_with(int32_t deck_size, int32_t target_count,
                            int32_t trial_count, RandomSource& rng,
                            const EngineOptions& options,
                            EngineReport* report = nullptr);

}  // namespace handodds

#endif  // HANDODDS_SIMULATION_FAST_ENGINE_H_
