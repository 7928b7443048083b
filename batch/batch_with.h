#ifndef HANDODDS_BATCH_BATCH_WITH_H_
#define HANDODDS_BATCH_BATCH_WITH_H_

// A batch dealt with options chosen by the caller: for the tests, the
// fuzzers and the benchmarks, which deal the same batch every way the lane
// engine can. The front ends go through batch/batch.h, which keeps the
// lane engine's options out of their sight.

#include <cstdint>

#include "batch/batch.h"
#include "lanes/lane_engine.h"

namespace handodds {

// run_batch with explicit options; fills `report` when given.
BatchTallies run_batch_with(int32_t deck_size, int32_t target_count,
                            int32_t trial_count, RandomSource& rng,
                            const LaneEngineOptions& options,
                            LaneEngineReport* report = nullptr);

}  // namespace handodds

#endif  // HANDODDS_BATCH_BATCH_WITH_H_
