#ifndef HANDODDS_LANES_LANE_ENGINE_H_
#define HANDODDS_LANES_LANE_ENGINE_H_

// The batch dealt in rounds of stretches. A short run of trials dealt one
// after another tells how many values a trial takes; a round then cuts a
// little more than the rest of the batch into stretches, deals them in
// vector lanes on every thread, in stream order (lane_dealer, work_queue),
// stops dealing once they reach the batch's end, and joins them into the one
// stream (stretch_join); the trials of the stretch where the batch ends are
// dealt one after another (serial_dealer). A round that falls short is
// followed by another. Without a vector unit, each stretch is dealt a trial
// at a time, and on one thread the whole batch.
// The trials dealt, their tallies and the generator's state after them are
// exactly those of dealing the batch one trial after another: no choice
// made here (vector unit, threads, mask words, stretch length) changes them.

#include <cstdint>

#include "kernel/vector_unit.h"
#include "rule/hand_state.h"

namespace handodds {

// The most threads a batch deals on. The largest round has kMaxLanes lanes
// (lane_engine.cpp), 256 items of work on a unit of 16 lanes a register, so
// that each of 32 threads still takes eight items or more and a thread slowed
// by another program holds the round back by an eighth of its share at most;
// and a round must hold some 550 million values (75 million trials) to start
// 32 threads at all (values_a_thread_costs), where the largest batch already
// takes a few tenths of a second on 15 (docs/benchmarks.md).
constexpr int kMostThreads = 32;
// What a thread started for a round costs the round: its start, its
// processor and its end take some 50 to 150 microseconds on a machine
// shared with other work, the time a core deals some half a million values
// in (docs/benchmarks.md).
constexpr double kValuesAThreadCosts = 1 << 19;

struct LaneEngineOptions {
  // Threads to deal on; anything below 2 deals on the calling thread alone.
  int threads = 1;
  // Vector instructions to use; where the CPU lacks them, the best it has.
  VectorUnit vector = VectorUnit::kPlain;
  // How a lane keeps its hand: mask words (1..7, at least as many as the
  // deck needs) or kHeldCards; 0 for the fastest for the deck. Set only to
  // test every layout on every deck.
  int hand_layout = 0;
  // Values in each stretch, 0 to choose them for each round.
  uint32_t stretch_values = 0;
  // Values a lane deals before its stretch to fall into step with the true
  // hand; 0 to choose them (none when stretch_values is given).
  uint32_t warm_up_values = 0;
  // Trials dealt one after another before the first round, to learn how
  // many values a trial takes.
  int64_t first_trials = 2048;
  // Deals the plain unit's lanes with the lane kernel, as the vector units
  // do, though plain code dealing a trial at a time is faster (on one
  // thread the whole batch, on more each stretch): set only to test the
  // kernel there.
  bool plain_kernel = false;
  // Values a round must hold for each thread it starts beyond two, as
  // threads * (threads + 1) times this (see deal_round): a thread's start
  // and end cost a little of the round's time, which the round must repay.
  // 0 to start every thread for every round, set only to test.
  double values_a_thread_costs = kValuesAThreadCosts;
  // Scales each round's aim, which is a little past the batch's end: below 1
  // only to test batches dealt in many rounds, above 1 to test rounds that
  // stop dealing long before their last stretch.
  double aim_scale = 1;
};

// What the program uses: a thread for each processor it may run on (up to
// kMostThreads) and the best vector instructions the CPU has.
LaneEngineOptions default_lane_options();

// How a batch went, for the tests: how its trials were dealt.
struct LaneEngineReport {
  int rounds = 0;                  // rounds dealt
  int rounds_cut = 0;              // rounds that reached the batch's end
  int64_t lanes_left_undealt = 0;  // lanes of those never dealt
  int64_t round_trials = 0;        // trials ended in rounds
  int64_t serial_trials = 0;       // trials dealt one after another
  int joins_at_start = 0;          // stretches whose lane held the true hand
  int joins_later = 0;             // stretches joined after some overlap
  int stretches_dealt_again = 0;   // stretches whose join failed
  int most_threads = 0;            // the most threads a round dealt on
};

// Deals `trials` trials (none when 0 or less) of the deck from generator
// state `state`, which ends after the last value taken. Requires
// batch_parameters_valid(deck_size, target_count).
TrialCounts deal_batch(int32_t deck_size, int32_t target_count, int64_t trials,
                       uint32_t& state, const LaneEngineOptions& options,
                       LaneEngineReport* report = nullptr);

}  // namespace handodds

#endif  // HANDODDS_LANES_LANE_ENGINE_H_
