// The lane engine against the plain one: the same tallies and the same
// generator state after every batch, over a grid of decks, seeds and trial
// counts, on every vector unit and mask layout, on any count of threads, with
// stretches short enough that every way of joining them is taken.
#include "lanes/lane_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_with.h"
#include "reference/reference_engine.h"
#include "rule/rule.h"
#include "threads/processor_pins.h"
#include "units/lane_units.h"

namespace handodds {
namespace {

struct Deck {
  int32_t size, targets;
};

// Every valid target count of the smallest decks (where rejections and extra
// draws are most common), and around the edges of the layout for the rest:
// no target, few, half, no other cards, the extra-draw card outside the
// deck. 32/33, 64/65 and 192/193 straddle the mask word boundaries.
std::vector<Deck> deck_grid() {
  std::vector<Deck> decks;
  for (int32_t n = kMinDeckSize; n <= 12; ++n) {
    for (int32_t k = min_target_count(n); k <= n + 1; ++k)
      decks.push_back({n, k});
    decks.push_back({n, kMaxTargetCount});
  }
  for (int32_t n : {13, 25, 32, 33, 40, 57, 64, 65, 100, 150, 192, 193, 200}) {
    for (int32_t k : {0, 1, 3, n / 2, n - 1, n, kMaxTargetCount}) {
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

Outcome lanes(Deck d, int32_t trials, uint32_t seed, const LaneEngineOptions& o,
              LaneEngineReport* report = nullptr) {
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

// A way the lanes deal their stretches: each unit the CPU runs with its own
// dealer (the plain unit's too, which it has only where forced), and the
// plain unit's stretches dealt a trial at a time, which takes two threads.
struct Way {
  VectorUnit vector;
  bool plain_kernel;
  int threads;

  void set(LaneEngineOptions& o) const {
    o.vector = vector;
    o.plain_kernel = plain_kernel;
    o.threads = threads;
  }
  std::string label() const {
    return std::string(" ") + vector_unit_name(vector) +
           (vector == VectorUnit::kPlain && !plain_kernel ? " serially" : "");
  }
};

std::vector<Way> every_way() {
  std::vector<Way> ways;
  for (VectorUnit vector : supported_vector_units()) {
    ways.push_back({vector, true, 1});
  }
  ways.push_back({VectorUnit::kPlain, false, 2});
  return ways;
}

// Adds up how the batches went, to show that every path was taken.
struct Paths {
  LaneEngineReport sum;
  void add(const LaneEngineReport& r) {
    sum.rounds += r.rounds;
    sum.rounds_cut += r.rounds_cut;
    sum.lanes_left_undealt += r.lanes_left_undealt;
    sum.round_trials += r.round_trials;
    sum.serial_trials += r.serial_trials;
    sum.joins_at_start += r.joins_at_start;
    sum.joins_later += r.joins_later;
    sum.stretches_dealt_again += r.stretches_dealt_again;
  }
};

TEST(LaneEngineTest, MatchesThePlainEngineOnEveryDeck) {
  // Stretches of 7 values end inside nearly every trial and seldom join
  // (the stretch is then dealt again); 61 and 509 join after an overlap or
  // on a trial's start; 0 lets the engine choose.
  const uint32_t stretches[] = {7, 61, 509, 0};
  const int32_t trial_counts[] = {1, 3, 97, 1613, 20011};
  Paths paths;
  int seed_index = 0;
  for (const Deck& d : deck_grid()) {
    for (const Way& way : every_way()) {
      for (int words : {0, kMaxMaskWords, kHeldCards}) {
        for (uint32_t stretch : stretches) {
          LaneEngineOptions o;
          way.set(o);
          o.hand_layout = words;
          o.stretch_values = stretch;
          o.first_trials = 1;
          const uint32_t seed =
              2654435761u * static_cast<uint32_t>(++seed_index);
          for (int32_t trials : trial_counts) {
            SCOPED_TRACE(testing::Message()
                         << d.size << "/" << d.targets << " seed " << seed
                         << " trials " << trials << way.label() << " words "
                         << words << " stretch " << stretch);
            LaneEngineReport report;
            expect_same(reference(d, trials, seed),
                        lanes(d, trials, seed, o, &report));
            paths.add(report);
          }
        }
      }
    }
  }
  EXPECT_GT(paths.sum.rounds, 0);
  EXPECT_GT(paths.sum.joins_at_start, 0);
  EXPECT_GT(paths.sum.joins_later, 0);
  EXPECT_GT(paths.sum.stretches_dealt_again, 0);
  EXPECT_GT(paths.sum.serial_trials, 0);
}

// Lanes that deal some values before their stretches: warm-ups long enough
// that the lane already holds the true hand where its stretch begins, and
// so short that it does not, whose joins then start from the hand the
// warm-up left (and, failing, deal the stretch again).
TEST(LaneEngineTest, WarmUpsOfEveryLength) {
  const Deck decks[] = {{6, 1}, {9, 0}, {40, 3}, {70, 0}, {200, 1}, {57, 30}};
  Paths paths;
  for (const Deck& d : decks) {
    for (const Way& way : every_way()) {
      for (uint32_t warm_up : {1u, 7u, 60u, 2000u}) {
        for (uint32_t stretch : {13u, 509u}) {
          LaneEngineOptions o;
          way.set(o);
          o.stretch_values = stretch;
          o.warm_up_values = warm_up;
          o.first_trials = 3;
          for (int32_t trials : {97, 20011}) {
            SCOPED_TRACE(testing::Message()
                         << d.size << "/" << d.targets << way.label()
                         << " warm-up " << warm_up << " stretch " << stretch
                         << " trials " << trials);
            LaneEngineReport report;
            expect_same(reference(d, trials, 7u * warm_up),
                        lanes(d, trials, 7u * warm_up, o, &report));
            paths.add(report);
          }
        }
      }
    }
  }
  EXPECT_GT(paths.sum.joins_at_start, 0);
  EXPECT_GT(paths.sum.joins_later, 0);
  EXPECT_GT(paths.sum.stretches_dealt_again, 0);
}

// How a batch's stretches join depends on the stream alone, not on the
// unit or the threads that deal them: pinned figures, so that a count added
// to the wrong field, or not at all, shows. Short stretches mostly fail to
// join and are dealt again; a long warm-up holds the true hand at nearly
// every stretch's start; in the small deck every stretch joins.
TEST(LaneEngineTest, TheJoinReportIsTheStreams) {
  const struct {
    Deck deck;
    uint32_t seed, stretch, warm_up;
    LaneEngineReport want;  // lanes_left_undealt left out: it is the unit's
  } cases[] = {
      {{40, 3}, 1, 61, 0, {1, 1, 0, 20004, 7, 338, 903, 981}},
      {{40, 3}, 1, 7, 0, {2, 1, 0, 20010, 1, 2911, 1037, 15420}},
      {{9, 0}, 5, 509, 0, {1, 1, 0, 20005, 6, 48, 729, 0}},
      {{40, 3}, 1, 509, 2000, {1, 1, 0, 19981, 30, 265, 1, 0}},
      {{200, 1}, 3, 13, 1, {1, 1, 0, 20008, 3, 1524, 198, 7774}},
  };
  for (const auto& c : cases) {
    for (const VectorUnit unit : supported_vector_units()) {
      for (const int threads : {1, 2, 3, 4, kMostThreads}) {
        SCOPED_TRACE(testing::Message()
                     << c.deck.size << "/" << c.deck.targets << " stretch "
                     << c.stretch << " warm-up " << c.warm_up << " "
                     << vector_unit_name(unit) << " threads " << threads);
        LaneEngineOptions o;
        o.vector = unit;
        o.plain_kernel = true;
        o.threads = threads;
        o.values_a_thread_costs = 0;
        o.stretch_values = c.stretch;
        o.warm_up_values = c.warm_up;
        o.first_trials = 1;
        LaneEngineReport got;
        expect_same(reference(c.deck, 20011, c.seed),
                    lanes(c.deck, 20011, c.seed, o, &got));
        EXPECT_EQ(got.rounds, c.want.rounds);
        EXPECT_EQ(got.rounds_cut, c.want.rounds_cut);
        EXPECT_EQ(got.round_trials, c.want.round_trials);
        EXPECT_EQ(got.serial_trials, c.want.serial_trials);
        EXPECT_EQ(got.joins_at_start, c.want.joins_at_start);
        EXPECT_EQ(got.joins_later, c.want.joins_later);
        EXPECT_EQ(got.stretches_dealt_again, c.want.stretches_dealt_again);
      }
    }
  }
}

// A round aimed far past the batch's end stops dealing once its stretches
// reach it, on one thread or two, and keeps only the stretches before the
// one where the batch ends; one aimed short is followed by more rounds.
TEST(LaneEngineTest, RoundsStopWhereTheBatchEnds) {
  for (const Deck& d : {Deck{40, 3}, Deck{9, 0}, Deck{200, 1}}) {
    for (int32_t trials : {5000, 200000}) {
      for (int threads : {1, 2, 4, kMostThreads}) {
        for (double aim_scale : {3.0, 0.3}) {
          LaneEngineOptions o;
          o.plain_kernel = true;
          o.vector = best_vector_unit();
          o.threads = threads;
          o.values_a_thread_costs = 0;
          o.first_trials = 1000;
          o.aim_scale = aim_scale;
          o.stretch_values = 40;
          SCOPED_TRACE(testing::Message()
                       << d.size << "/" << d.targets << " trials " << trials
                       << " threads " << threads << " aim " << aim_scale);
          LaneEngineReport report;
          expect_same(reference(d, trials, 31u),
                      lanes(d, trials, 31u, o, &report));
          if (aim_scale > 1) {
            EXPECT_GT(report.rounds_cut, 0);
            // On more threads one may deal every group while another joins
            // stretches too short to meet one value at a time.
            if (threads == 1) {
              EXPECT_GT(report.lanes_left_undealt, 0);
            }
          } else {
            EXPECT_GT(report.rounds, 2);
          }
        }
      }
    }
  }
}

TEST(LaneEngineTest, EveryMaskLayoutOnEveryUnit) {
  // Each layout from the fewest words the deck needs to the most, and the
  // cards held.
  const Deck decks[] = {{9, 0}, {20, 2}, {40, 3}, {70, 1}, {130, 5}, {200, 1}};
  for (const Deck& d : decks) {
    for (const Way& way : every_way()) {
      for (int words = mask_words_for(d.size); words <= kHeldCards; ++words) {
        LaneEngineOptions o;
        way.set(o);
        o.hand_layout = words;
        o.stretch_values = 300;
        o.first_trials = 16;
        SCOPED_TRACE(testing::Message() << d.size << "/" << d.targets
                                        << way.label() << " words " << words);
        expect_same(reference(d, 30011, 99u), lanes(d, 30011, 99u, o));
      }
    }
  }
}

// Without a vector unit, one thread deals the batch one trial after
// another, the lanes being slower there; two threads deal it in stretches,
// each a trial at a time.
TEST(LaneEngineTest, ThePlainUnitDealsOneTrialAfterAnotherOnOneThread) {
  int64_t round_trials_on_two = 0;
  for (const Deck& d : deck_grid()) {
    for (int threads : {1, 2}) {
      for (int32_t trials : {1, 97, 20011}) {
        LaneEngineOptions o;
        o.vector = VectorUnit::kPlain;
        o.threads = threads;
        o.first_trials = 16;
        SCOPED_TRACE(testing::Message()
                     << d.size << "/" << d.targets << " threads " << threads
                     << " trials " << trials);
        LaneEngineReport report;
        expect_same(reference(d, trials, 6007u + trials),
                    lanes(d, trials, 6007u + trials, o, &report));
        if (threads == 1) {
          EXPECT_EQ(report.rounds, 0);
          EXPECT_EQ(report.serial_trials, trials);
        } else {
          round_trials_on_two += report.round_trials;
        }
      }
    }
  }
  EXPECT_GT(round_trials_on_two, 0);
}

// Every count of threads deals the stream of one, each starting for every
// round however small.
TEST(LaneEngineTest, EveryThreadCountGivesTheTalliesOfOne) {
  const Deck decks[] = {{40, 3}, {200, 1}, {9, 0}, {6, 1}, {100, 7}, {12, 2}};
  for (const Deck& d : decks) {
    for (uint32_t stretch : {5u, 97u, 0u}) {
      for (int32_t trials : {1, 777, 50000}) {
        for (int threads : {2, 3, 4, kMostThreads}) {
          LaneEngineOptions o;
          o.threads = threads;
          o.values_a_thread_costs = 0;
          o.vector = best_vector_unit();
          o.stretch_values = stretch;
          o.first_trials = 8;
          SCOPED_TRACE(testing::Message()
                       << d.size << "/" << d.targets << " stretch " << stretch
                       << " trials " << trials << " threads " << threads);
          expect_same(reference(d, trials, 4242u), lanes(d, trials, 4242u, o));
        }
      }
    }
  }
}

// A round starts a thread beyond two only where its work repays the start:
// a small batch deals on two threads as a small one always has, a larger one
// on more, and none on more than it is given or has items for.
TEST(LaneEngineTest, ThreadsStartedAsTheRoundsWorkRepaysThem) {
  const struct {
    int32_t trials;
    int threads;
    double costs;
    int most_low, most_high;  // the most threads a round started
  } cases[] = {
      {300000, kMostThreads, kValuesAThreadCosts, 2, 2},
      {3000000, kMostThreads, kValuesAThreadCosts, 3, kMostThreads - 1},
      {3000000, 1, kValuesAThreadCosts, 1, 1},
      {300000, 4, 0, 4, 4},
      {300000, kMostThreads, 0, 16, kMostThreads},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trials << " trials, threads "
                                    << c.threads << ", costs " << c.costs);
    LaneEngineOptions o;
    o.vector = best_vector_unit();
    o.plain_kernel = true;
    o.threads = c.threads;
    o.values_a_thread_costs = c.costs;
    LaneEngineReport report;
    expect_same(reference({40, 3}, c.trials, 77u),
                lanes({40, 3}, c.trials, 77u, o, &report));
    EXPECT_GE(report.most_threads, c.most_low);
    EXPECT_LE(report.most_threads, c.most_high);
  }
}

TEST(LaneEngineTest, LargeBatchesWithTheProgramsOptions) {
#ifdef HANDODDS_SANITIZE
  const int32_t trials = 300000;
#else
  const int32_t trials = 3000001;
#endif
  for (const Deck& d : {Deck{40, 3}, Deck{9, 0}, Deck{200, 1}, Deck{15, 5}}) {
    SCOPED_TRACE(testing::Message() << d.size << "/" << d.targets);
    LaneEngineReport report;
    const LaneEngineOptions o = default_lane_options();
    expect_same(reference(d, trials, 1234u),
                lanes(d, trials, 1234u, o, &report));
    if (o.vector == VectorUnit::kPlain && o.threads < 2) {
      // Without a vector unit one thread deals a trial at a time.
      EXPECT_EQ(report.serial_trials, trials) << "every trial dealt serially";
    } else {
      EXPECT_GT(report.round_trials, trials / 2) << "most trials in lanes";
    }
  }
}

// The program deals on a thread for each processor it may run on, up to the
// most: held to fewer processors (as by taskset or a container), it starts
// fewer threads.
TEST(LaneEngineTest, TheProgramsThreadsAreItsProcessors) {
  std::vector<int> all;
  if (!allowed_processors(all)) GTEST_SKIP() << "the system tells none";
  EXPECT_EQ(default_lane_options().threads,
            std::min<int>(kMostThreads, static_cast<int>(all.size())));
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}}) {
    if (n > all.size()) break;
    ASSERT_TRUE(keep_to_processors({all.begin(), all.begin() + n}));
    EXPECT_EQ(default_lane_options().threads, static_cast<int>(n));
  }
  ASSERT_TRUE(keep_to_processors(all));
}

TEST(LaneEngineTest, NoTrialTakesNoValue) {
  for (int32_t trials : {0, -1, -2147483647 - 1}) {
    LaneEngineOptions o = default_lane_options();
    o.threads = 2;
    expect_same(reference({40, 3}, trials, 5u), lanes({40, 3}, trials, 5u, o));
  }
}

}  // namespace
}  // namespace handodds
