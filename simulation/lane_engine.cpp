#include "simulation/lane_engine.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "simulation/generator_jump.h"
#include "simulation/stretch_join.h"
#include "simulation/work_queue.h"

namespace handodds {
namespace {

// Chosen stretches: long enough that the joins (each deals its overlap
// twice, one value at a time, some ten times the cost of a lane's value)
// cost little beside them, and enough of them that two threads share a
// round evenly when one of them is slowed.
constexpr uint32_t kMinStretch = 2048;
constexpr uint32_t kMaxStretch = 1u << 20;
constexpr int kItemsPerRound = 256;
constexpr int kMinItemsPerRound = 16;
constexpr double kStretchPerOverlap = 256;
// Values a lane deals before its stretch, as many times the mean overlap:
// the two seldom take longer to meet.
constexpr double kWarmUpPerOverlap = 4;
// Lanes in a round at most, which bounds the memory the lanes take.
constexpr int kMaxLanes = 1 << 14;
// Mask words at most before the cards held deal faster.
constexpr int kMostMaskWords = 2;

// How many values a fresh hand and the true one run side by side before
// they meet, on average, from a few points of the stream after `state`.
// Large decks, whose trials nearly all take six values, meet late.
double mean_overlap(const DeckRule& rule, uint32_t state) {
  constexpr int kProbes = 16;
  HandState hand;
  TrialCounts ignored;
  double sum = 0;
  for (int i = 0; i < kProbes; ++i) {
    deal_values(rule, hand, state, 97 + 13 * i, ignored);
    sum += join_stretch(rule, hand, state, kMaxStretch).overlap;
  }
  return sum / kProbes;
}

struct Round {
  int lanes = 0;
  uint32_t length = 0;
  uint32_t warm_up = 0;
};

// The round for `values` values or fewer; no lanes when too few for one.
// `overlap` is below 0 until measured, for rounds too short to deal.
Round plan_round(double values, int group, double overlap,
                 const LaneEngineOptions& o) {
  Round r;
  if (o.stretch_values != 0) {
    r.length = o.stretch_values;
  } else {
    // But no longer than leaves the round a few items to share.
    const double length = std::min(
        std::max(values / (static_cast<double>(group) * kItemsPerRound),
                 overlap * kStretchPerOverlap),
        values / (static_cast<double>(group) * kMinItemsPerRound));
    r.length = static_cast<uint32_t>(
        std::clamp(length, double{kMinStretch}, double{kMaxStretch}));
  }
  r.warm_up =
      o.warm_up_values != 0 || o.stretch_values != 0
          ? o.warm_up_values
          : static_cast<uint32_t>(std::max(overlap, 0.0) * kWarmUpPerOverlap);
  const double groups =
      std::floor(values / (static_cast<double>(group) * r.length));
  r.lanes = static_cast<int>(
                std::min(groups, static_cast<double>(kMaxLanes / group))) *
            group;
  return r;
}

// Deals one round from a trial's start: lane i deals values i * length on.
// Each lane first deals `warm_up` values before its stretch from a fresh
// hand, which then most often holds what the true hand holds where the
// stretch begins, so that the join costs nothing; lane 0 starts fresh.
JoinedStretches deal_round(const DeckRule& rule, int layout, VectorUnit unit,
                           int threads, uint32_t state, const Round& round) {
  LaneStore lanes(round.lanes, layout);
  const LaneColumns& columns = lanes.columns();
  const GeneratorJump jump = generator_jump(round.length);
  // Back by the warm-up: jumps wrap at the generator's period.
  uint32_t start = advance_state(state, (uint64_t{1} << 32) - round.warm_up);
  for (int i = 0; i < round.lanes; ++i) {
    columns.state[i] = start;
    start = jump.apply(start);
  }
  std::vector<HandState> starts(round.lanes);
  std::vector<StretchJoin> joins(round.lanes);
  const int group = lane_group_size(unit, layout);
  // Every lane's warm-up first, as a join needs the hand the next lane
  // starts its stretch with.
  if (round.warm_up != 0) {
    share_work(threads, round.lanes / group, [&](int item) {
      const int first = item * group;
      deal_lanes(unit, layout, rule, columns, first, group, round.warm_up);
    });
    lanes.set_hand(0, HandState());
    for (int i = 0; i < round.lanes; ++i) {
      starts[i] = lanes.hand(i);
      for (uint32_t* ended : columns.ended) ended[i] = 0;
    }
  }
  share_work(threads, round.lanes / group, [&](int item) {
    const int first = item * group;
    deal_lanes(unit, layout, rule, columns, first, group, round.length);
    // Each stretch after these is joined from the end of the one before.
    for (int i = first + 1; i <= first + group && i < round.lanes; ++i) {
      joins[i] = join_stretch(rule, lanes.hand(i - 1), columns.state[i - 1],
                              round.length, starts[i]);
    }
  });
  return join_stretches(rule, lanes, starts.data(), joins.data(), round.length);
}

// The layout a deck deals fastest with: mask words while the deck fits in
// a few words, beyond that the cards held, whose test costs the same for every
// deck.
int layout_for(int32_t deck_size, int asked) {
  if (asked == kHeldCards) return kHeldCards;
  const int words = mask_words_for(deck_size);
  if (asked == 0) return words > kMostMaskWords ? kHeldCards : words;
  return std::clamp(asked, words, kMaxMaskWords);
}

}  // namespace

LaneEngineOptions default_lane_options() {
  LaneEngineOptions o;
  o.threads =
      std::min(2, static_cast<int>(std::thread::hardware_concurrency()));
  o.vector = best_vector_unit();
  return o;
}

TrialCounts deal_batch(int32_t deck_size, int32_t target_count, int64_t trials,
                       uint32_t& state, const LaneEngineOptions& options,
                       LaneEngineReport* report) {
  LaneEngineReport unused;
  LaneEngineReport& r = report ? *report : unused;
  r = LaneEngineReport{};
  TrialCounts counts;
  if (trials <= 0) return counts;

  const DeckRule rule(deck_size, target_count);
  const VectorUnit unit = vector_unit_supported(options.vector)
                              ? options.vector
                              : best_vector_unit();
  const int layout = layout_for(deck_size, options.hand_layout);
  const int group = lane_group_size(unit, layout);

  HandState hand;
  const int64_t first =
      std::min(trials, std::max<int64_t>(options.first_trials, 1));
  double values_dealt =
      static_cast<double>(deal_trials(rule, hand, state, first, counts));
  r.serial_trials += first;
  // Measured when the first round is planned; it changes the stretches'
  // length only.
  double overlap = -1;
  // Rounds that overshot the batch make the next ones shorter.
  double caution = options.aim_scale;
  for (;;) {
    const int64_t done = counts.trials();
    const int64_t left = trials - done;
    if (left == 0) break;
    // Aim below the rest by a few standard errors both of the mean trial
    // length learnt so far and of the trial count in so many values, so that
    // a round seldom deals past the batch's end.
    const double mean = values_dealt / static_cast<double>(done);
    const double spread =
        std::min(0.75, 4 / std::sqrt(static_cast<double>(done)));
    const double aim = (static_cast<double>(left) * (1 - spread) -
                        8 * std::sqrt(static_cast<double>(left))) *
                       caution;
    const double shortest =
        options.stretch_values != 0 ? options.stretch_values : kMinStretch;
    if (overlap < 0 && aim * mean >= shortest * group) {
      overlap = options.stretch_values != 0 ? 0 : mean_overlap(rule, state);
    }
    const Round round = plan_round(aim * mean, group, overlap, options);
    if (aim <= 0 || round.lanes == 0) {
      r.serial_trials += left;
      deal_trials(rule, hand, state, left, counts);
      break;
    }
    const JoinedStretches dealt =
        deal_round(rule, layout, unit, options.threads, state, round);
    // A round's last trial may still be going on; it must be one the batch
    // owes.
    const int64_t ended = dealt.counts.trials();
    if (ended > left || (ended == left && !dealt.hand.fresh())) {
      ++r.rounds_redone;
      caution /= 2;
      continue;
    }
    ++r.rounds;
    r.joins_at_start += dealt.met_at_start;
    r.joins_later += dealt.met_later;
    r.stretches_dealt_again += dealt.dealt_again;
    r.round_trials += ended;
    counts += dealt.counts;
    hand = dealt.hand;
    state = dealt.state;
    values_dealt += static_cast<double>(round.lanes) * round.length;
    if (!hand.fresh()) {
      values_dealt +=
          static_cast<double>(deal_trials(rule, hand, state, 1, counts));
      ++r.serial_trials;
    }
  }
  return counts;
}

}  // namespace handodds
