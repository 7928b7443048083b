// The determinism signature: fixed seeds and batches with the tallies they
// must give for ever. Any change to the engine, the generator or the deck
// layout that alters a single draw shows up here.
#include <gtest/gtest.h>

#include "batch/batch.h"
#include "batch/batch_with.h"
#include "random/random_source.h"
#include "units/lane_units.h"

namespace handodds {
namespace {

struct Signature {
  uint32_t seed;
  int32_t deck_size, target_count, trial_count;
  int32_t at_least_one;
  std::array<int32_t, 6> exactly;
  // The generator's state after the batch: it has advanced by exactly the
  // draws made, which also pins down draws that change no tally.
  uint32_t state_after;
};

// seed, deck, targets, trials: at least one, exactly 1..6, state after.
const Signature kSignature[] = {
#include "batch/signature.inc"
};

TEST(SignatureTest, TalliesNeverChange) {
  for (const Signature& s : kSignature) {
    RandomSource rng;
    rng.seed(s.seed);
    const BatchTallies t =
        run_batch(s.deck_size, s.target_count, s.trial_count, rng);
    SCOPED_TRACE(testing::Message()
                 << "seed " << s.seed << ", " << s.deck_size << "/"
                 << s.target_count << "/" << s.trial_count);
    EXPECT_EQ(t.trial_count, s.trial_count);
    EXPECT_EQ(t.at_least_one, s.at_least_one);
    EXPECT_EQ(t.exactly, s.exactly);
    EXPECT_EQ(rng.state, s.state_after);
  }
}

// Every way the engine can deal, not only the program's own: each unit the
// CPU runs on one thread, two, three, four and the most the program takes,
// each starting for every round however small (the plain unit a trial at a
// time, and in its lanes' kernel).
TEST(SignatureTest, EveryUnitAndThreadCountGivesTheSignature) {
  for (VectorUnit unit : supported_vector_units()) {
    for (int threads : {1, 2, 3, 4, kMostThreads}) {
      for (bool plain_kernel : {false, true}) {
        if (plain_kernel && unit != VectorUnit::kPlain) continue;
        LaneEngineOptions o;
        o.vector = unit;
        o.threads = threads;
        o.values_a_thread_costs = 0;
        o.plain_kernel = plain_kernel;
        for (const Signature& s : kSignature) {
          SCOPED_TRACE(testing::Message()
                       << vector_unit_name(unit)
                       << (plain_kernel ? " kernel" : "") << " threads "
                       << threads << ", seed " << s.seed << ", " << s.deck_size
                       << "/" << s.target_count << "/" << s.trial_count);
          RandomSource rng;
          rng.seed(s.seed);
          const BatchTallies t = run_batch_with(s.deck_size, s.target_count,
                                                s.trial_count, rng, o);
          EXPECT_EQ(t.at_least_one, s.at_least_one);
          EXPECT_EQ(t.exactly, s.exactly);
          EXPECT_EQ(rng.state, s.state_after);
        }
      }
    }
  }
}

}  // namespace
}  // namespace handodds
