// The fast engine against the plain one: the same tallies and the same
// generator state after every batch, over a grid of decks, seeds and trial
// counts, on both generator paths and with the work shared by two threads in
// every way the sharing can go.
#include "simulation/fast_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "simulation/limits.h"
#include "simulation/reference_engine.h"

namespace handodds {
namespace {

struct Deck {
  int32_t size, targets;
};

// Every valid target count of the smallest decks (where rejections and extra
// draws are most common), and around the edges of the layout for the rest:
// no target, the extra-draw card at the heavy or light end of the remainder
// spread, no other cards, and the extra-draw card outside the deck. 64 and 65
// straddle the switch between the engine's two ways of marking seen cards.
std::vector<Deck> deck_grid() {
  std::vector<Deck> decks;
  for (int32_t n = kMinDeckSize; n <= 12; ++n) {
    for (int32_t k = min_target_count(n); k <= n + 1; ++k)
      decks.push_back({n, k});
    decks.push_back({n, kMaxTargetCount});
  }
  for (int32_t n : {13, 40, 63, 64, 65, 127, 160, 199, 200}) {
    for (int32_t k : {0, 1, 3, 7, n / 2, n - 2, n - 1, n, kMaxTargetCount}) {
      if (target_count_allowed(n, k)) decks.push_back({n, k});
    }
  }
  return decks;
}

struct Outcome {
  BatchTallies tallies;
  uint32_t state_after;
};

Outcome reference(Deck d, int32_t trials, uint32_t seed) {
  RandomSource rng;
  rng.seed(seed);
  const BatchTallies t = reference_run_batch(d.size, d.targets, trials, rng);
  return {t, rng.state};
}

Outcome fast(Deck d, int32_t trials, uint32_t seed, const EngineOptions& o,
             EngineReport* report = nullptr) {
  RandomSource rng;
  rng.seed(seed);
  const BatchTallies t =
      run_batch_with(d.size, d.targets, trials, rng, o, report);
  return {t, rng.state};
}

void expect_same(const Outcome& want, const Outcome& got) {
  EXPECT_EQ(got.tallies.trial_count, want.tallies.trial_count);
  EXPECT_EQ(got.tallies.at_least_one, want.tallies.at_least_one);
  EXPECT_EQ(got.tallies.exactly, want.tallies.exactly);
  EXPECT_EQ(got.state_after, want.state_after);
}

// Every vector path this CPU can run, and the plain one.
std::vector<VectorUnit> vector_units() {
  std::vector<VectorUnit> units;
  for (VectorUnit u :
       {VectorUnit::kNone, VectorUnit::kAvx2, VectorUnit::kAvx512}) {
    if (vector_unit_supported(u)) units.push_back(u);
  }
  return units;
}

const char* name_of(VectorUnit u) {
  return u == VectorUnit::kNone   ? " plain"
         : u == VectorUnit::kAvx2 ? " avx2"
                                  : " avx512";
}

TEST(FastEngineTest, MatchesThePlainEngineOnOneThread) {
  // Counts from a single trial to batches that run through several
  // generated blocks and end inside one.
  const int32_t trial_counts[] = {1, 2, 5, 97, 700, 1613};
  const uint32_t seeds[] = {0u, 1u, 77u, 4294967295u};
  for (const Deck& d : deck_grid()) {
    for (VectorUnit vector : vector_units()) {
      EngineOptions o;
      o.threads = 1;
      o.vector = vector;
      for (uint32_t seed : seeds) {
        for (int32_t trials : trial_counts) {
          SCOPED_TRACE(testing::Message()
                       << d.size << "/" << d.targets << " seed " << seed
                       << " trials " << trials << name_of(vector));
          expect_same(reference(d, trials, seed), fast(d, trials, seed, o));
        }
      }
    }
  }
}

TEST(FastEngineTest, NoTrialTakesNoValue) {
  for (int32_t trials : {0, -1, -2147483647 - 1}) {
    EngineOptions o;
    o.threads = 2;
    o.min_parallel_trials = 0;
    const Outcome got = fast({40, 3}, trials, 5u, o);
    expect_same(reference({40, 3}, trials, 5u), got);
  }
}

// Two threads with the thresholds shrunk so that small batches share their
// work, and the second thread placed early, late or past the end: the first
// thread then meets it, overruns it, or finishes alone; the second overruns
// its share and steps back, or falls short and deals on. The paced runs hold
// the first thread back so that which of these happens depends on the stream
// alone; the free runs race as the program does.
TEST(FastEngineTest, TwoThreadsGiveTheTalliesOfOne) {
  struct Sharing {
    int32_t recorded_starts, checkpoint_trials, split_per_1024;
    Pacing pacing;
  };
  const Sharing sharings[] = {
      {512, 1, 512, Pacing::kSecondStartsFirst},
      {512, 7, 100, Pacing::kSecondRunsAhead},
      {512, 1000, 900, Pacing::kSecondRunsAhead},
      {64, 3, 0, Pacing::kSecondStartsFirst},
      {1, 5, 512, Pacing::kSecondStartsFirst},
      {256, 2, 3000, Pacing::kSecondRunsAhead},
      {4096, 50, 1024, Pacing::kFree},
      {512, 1, 512, Pacing::kFree},
  };
  const Deck decks[] = {{40, 3}, {200, 1}, {9, 0}, {6, 1}, {100, 7}, {12, 2}};
  const int32_t trial_counts[] = {1, 40, 3001, 20000};
  bool met = false, rolled_back = false, alone = false;
  for (const Deck& d : decks) {
    for (const Sharing& s : sharings) {
      for (int32_t trials : trial_counts) {
        for (uint32_t seed : {3u, 1152021678u}) {
          EngineOptions o;
          o.threads = 2;
          o.min_parallel_trials = 0;
          o.pilot_trials = 16;
          o.recorded_starts = s.recorded_starts;
          o.checkpoint_trials = s.checkpoint_trials;
          o.split_per_1024 = s.split_per_1024;
          o.pacing = s.pacing;
          o.vector = seed == 3u ? best_vector_unit() : VectorUnit::kNone;
          SCOPED_TRACE(testing::Message()
                       << d.size << "/" << d.targets << " seed " << seed
                       << " trials " << trials << " records "
                       << s.recorded_starts << " split " << s.split_per_1024);
          EngineReport report;
          expect_same(reference(d, trials, seed),
                      fast(d, trials, seed, o, &report));
          EXPECT_TRUE(report.parallel);
          if (s.pacing != Pacing::kFree) {
            met |= report.met;
            rolled_back |= report.rolled_back;
            alone |= !report.met;
          }
        }
      }
    }
  }
  // Every way of sharing the work was taken at least once.
  EXPECT_TRUE(met);
  EXPECT_TRUE(rolled_back);
  EXPECT_TRUE(alone);
}

TEST(FastEngineTest, DefaultOptionsShareLargeBatchesOnly) {
  EngineOptions o = default_engine_options();
  o.threads = 2;
  EngineReport report;
  expect_same(reference({40, 3}, 1000, 9u),
              fast({40, 3}, 1000, 9u, o, &report));
  EXPECT_FALSE(report.parallel) << "a small batch starts no thread";

  // Whether the threads meet here is up to the scheduler; the tallies are
  // not.
  const int32_t trials = o.min_parallel_trials + 3;
#ifdef HANDODDS_SANITIZE
  const Deck decks[] = {{200, 1}};
#else
  const Deck decks[] = {{40, 3}, {200, 1}};
#endif
  for (const Deck& d : decks) {
    SCOPED_TRACE(testing::Message() << d.size << "/" << d.targets);
    expect_same(reference(d, trials, 1234u),
                fast(d, trials, 1234u, o, &report));
    EXPECT_TRUE(report.parallel);
  }
}

TEST(FastEngineTest, OneThreadStaysOnOneThread) {
  EngineOptions o = default_engine_options();
  o.threads = 1;
  o.min_parallel_trials = 0;
  EngineReport report;
  fast({40, 3}, 5000, 9u, o, &report);
  EXPECT_FALSE(report.parallel);
}

TEST(GeneratorTest, AdvanceStateJumpsLikeSteppingOneByOne) {
  for (uint32_t seed : {0u, 1u, 99u, 4294967295u}) {
    RandomSource rng;
    rng.state = seed;
    for (uint64_t steps = 0; steps < 300; ++steps) {
      ASSERT_EQ(advance_state(seed, steps), rng.state) << seed << " " << steps;
      rng.next();
    }
  }
  // The state repeats every 2^32 steps, and jumps add up, even past the
  // 32-bit range of a step count.
  const uint64_t far = (uint64_t{1} << 32) * 7 + 123456789;
  EXPECT_EQ(advance_state(42u, uint64_t{1} << 32), 42u);
  EXPECT_EQ(advance_state(42u, far), advance_state(42u, 123456789));
  EXPECT_EQ(advance_state(advance_state(42u, far), far),
            advance_state(42u, 2 * far));
}

TEST(GeneratorTest, BothPathsGiveTheRemaindersOfTheStream) {
  for (int32_t n = kMinDeckSize; n <= kMaxDeckSize; ++n) {
    for (size_t count : {size_t{1}, size_t{31}, size_t{32}, size_t{33},
                         size_t{64}, size_t{127}, size_t{4096 + 17}}) {
      for (VectorUnit vector : vector_units()) {
        RandomSource rng;
        rng.seed(static_cast<uint32_t>(n) * 2654435761u);
        uint32_t state = rng.state;
        std::vector<uint8_t> got(count);
        generate_card_indices(state, n, got.data(), count, vector);
        for (size_t i = 0; i < count; ++i) {
          ASSERT_EQ(got[i], rng.next() % n)
              << "deck " << n << " value " << i << name_of(vector);
        }
        EXPECT_EQ(state, rng.state);
      }
    }
  }
}

// Every one of the 32768 values, by every deck size: the remainder without a
// division must be the remainder. A state is chosen for each value so that
// the next step gives it.
TEST(GeneratorTest, RemainderOfEveryValueByEveryDeckSize) {
  uint32_t inverse = 1;  // of the multiplier, modulo 2^32, by Newton steps
  for (int i = 0; i < 5; ++i) {
    inverse *= 2u - RandomSource::kMultiplier * inverse;
  }
  ASSERT_EQ(inverse * RandomSource::kMultiplier, 1u);
  for (int32_t n = kMinDeckSize; n <= kMaxDeckSize; ++n) {
    for (uint32_t v = 0; v < 32768; ++v) {
      const uint32_t wanted = (v << 16) | 0x8000FFFFu;
      uint32_t state = (wanted - RandomSource::kIncrement) * inverse;
      uint8_t got;
      generate_card_indices(state, n, &got, 1, VectorUnit::kNone);
      ASSERT_EQ(state, wanted);
      ASSERT_EQ(got, v % static_cast<uint32_t>(n)) << n << " " << v;
    }
  }
}

}  // namespace
}  // namespace handodds
