#include "lanes/lane_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "check/dcheck.h"
#include "lanes/lane_store.h"
#include "lanes/serial_dealer.h"
#include "lanes/stretch_join.h"
#include "random/generator_jump.h"
#include "threads/processor_pins.h"
#include "threads/work_queue.h"
#include "units/lane_units.h"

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
// Values a group deals at a time before it looks whether the round is over.
constexpr uint32_t kPieceValues = 8192;
// Lanes in a round at most; with the longest stretches, one round still
// covers the largest batch.
constexpr int kMaxLanes = 1 << 14;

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

// The threads worth starting for `round`, up to `threads`: shared by t
// threads, one more saves the round's work times 1 / (t (t + 1)), which
// must cover what starting it costs (`costs` values). Two are always
// started, as for the smallest rounds before.
int threads_worth(int threads, const Round& round, double costs) {
  const double values =
      static_cast<double>(round.lanes) * (round.length + round.warm_up);
  int t = std::min(threads, 2);
  while (t < threads && t * (t + 1.0) * costs <= values) ++t;
  return t;
}

// One group of lanes dealt, kept until the groups before it are joined.
struct DealtGroup {
  DealtGroup(int lanes, int layout)
      : lanes(lanes, layout), starts(lanes), joins(lanes) {}
  LaneStore lanes;
  std::vector<HandState> starts;   // each lane's hand as its stretch began
  std::vector<StretchJoin> joins;  // joins[j] joins lane j to lane j - 1
  StretchJoin next_join;  // joins the next group's first lane to the last
};

// Deals `values` values in each of the first `count` lanes of `store`: with
// the unit's dealer, or (`serially`) a lane at a time with the serial
// dealer, which is faster than the plain unit's lanes.
void deal_stretches(const DealPlan& plan, bool serially, const DeckRule& rule,
                    LaneStore& store, int count, uint32_t values) {
  const LaneColumns& lanes = store.columns();
  if (!serially) {
    deal_lanes(plan, rule, lanes, 0, count, values);
    return;
  }
  for (int j = 0; j < count; ++j) {
    HandState hand = store.hand(j);
    TrialCounts counts;
    deal_serially(rule, hand, lanes.state[j], values, INT64_MAX, counts);
    store.set_hand(j, hand);
    for (int t = 0; t < kTargetCounts; ++t) {
      lanes.ended[t][j] += static_cast<uint32_t>(counts.ended[t]);
    }
  }
}

// Deals one round from where the batch holds `hand`: lane i deals values
// i * length on. Each lane first deals `warm_up` values before its stretch
// from a fresh hand, which then most often holds what the true hand holds
// where the stretch begins, so that the join costs nothing.
// Groups of lanes are handed out in stream order and joined as soon as the
// ones before them are, which needs only the few groups in hand at a time
// in memory; none is dealt once the batch's end is reached.
JoinedStretches deal_round(const DeckRule& rule, const DealPlan& plan,
                           bool serially, int threads, double costs,
                           const HandState& hand, uint32_t state,
                           const Round& round, int64_t trials,
                           int64_t* lanes_dealt, int* threads_dealing) {
  const GeneratorJump jump = generator_jump(round.length);
  const int group = plan.group;
  const int items = round.lanes / group;
  // Where lane i's warm-up starts: jumps wrap at the generator's period.
  auto lane_start = [&](int lane) {
    return advance_state(
        state, uint64_t{1} * static_cast<uint32_t>(lane) * round.length +
                   ((uint64_t{1} << 32) - round.warm_up));
  };

  std::mutex joining;
  StretchJoiner joiner(rule, hand, state, round.length, trials);
  std::atomic<bool> over{false};  // the batch's end is reached
  std::vector<std::unique_ptr<DealtGroup>> waiting(items);
  int joined_items = 0;

  const int sharing = std::min(threads_worth(threads, round, costs), items);
  *threads_dealing = sharing;
  const int items_dealt = share_work(sharing, items, [&](int item) {
    const int first = item * group;
    auto g = std::make_unique<DealtGroup>(group, plan.layout);
    const LaneColumns& lanes = g->lanes.columns();
    uint32_t s = lane_start(first);
    for (int j = 0; j < group; ++j) {
      lanes.state[j] = s;
      s = jump.apply(s);
    }
    if (round.warm_up != 0) {
      deal_stretches(plan, serially, rule, g->lanes, group, round.warm_up);
      for (int j = 0; j < group; ++j) {
        g->starts[j] = g->lanes.hand(j);
        for (uint32_t* ended : lanes.ended) ended[j] = 0;
      }
    }
    // In pieces, so that a group no longer needed stops soon: the thread
    // that reaches the batch's end would wait for it.
    for (uint32_t done = 0; done < round.length;) {
      if (over.load(std::memory_order_relaxed)) return false;
      const uint32_t piece = std::min(round.length - done, kPieceValues);
      deal_stretches(plan, serially, rule, g->lanes, group, piece);
      done += piece;
    }
    // Each stretch after these is joined from the end of the one before;
    // the next group's first lane too, from the hand its warm-up will
    // leave, worked out here one value at a time.
    for (int j = 1; j < group; ++j) {
      g->joins[j] = join_stretch(rule, g->lanes.hand(j - 1), lanes.state[j - 1],
                                 round.length, g->starts[j]);
    }
    if (first + group < round.lanes) {
      HandState next;
      if (round.warm_up != 0) {
        uint32_t next_state = lane_start(first + group);
        TrialCounts ignored;
        deal_values(rule, next, next_state, round.warm_up, ignored);
      }
      g->next_join = join_stretch(rule, g->lanes.hand(group - 1),
                                  lanes.state[group - 1], round.length, next);
    }
    std::lock_guard<std::mutex> lock(joining);
    if (joiner.joined().reached_end) return false;
    waiting[item] = std::move(g);
    while (joined_items < items && waiting[joined_items]) {
      const DealtGroup& next = *waiting[joined_items];
      const bool more = joiner.add(next.lanes, next.starts.data(),
                                   next.joins.data(), next.next_join);
      waiting[joined_items++].reset();
      if (!more) {
        over = true;
        return false;
      }
    }
    return true;
  });
  *lanes_dealt = static_cast<int64_t>(items_dealt) * group;
  return joiner.joined();
}

}  // namespace

LaneEngineOptions default_lane_options() {
  LaneEngineOptions o;
  o.threads = std::min(kMostThreads, processors_available());
  o.vector = best_vector_unit();
  return o;
}

TrialCounts deal_batch(int32_t deck_size, int32_t target_count, int64_t trials,
                       uint32_t& state, const LaneEngineOptions& options,
                       LaneEngineReport* report) {
  HANDODDS_DCHECK(batch_parameters_valid(deck_size, target_count));
  LaneEngineReport unused;
  LaneEngineReport& r = report ? *report : unused;
  r = LaneEngineReport{};
  TrialCounts counts;
  if (trials <= 0) return counts;

  const DeckRule rule(deck_size, target_count);
  const VectorUnit unit = vector_unit_supported(options.vector)
                              ? options.vector
                              : best_vector_unit();
  const DealPlan plan =
      plan_deal(unit, deck_size, target_count, options.hand_layout);
  const int group = plan.group;

  HandState hand;
  // Plain code deals faster a trial at a time than in the plain unit's
  // lanes: on one thread the whole batch, on more each stretch.
  const bool serially = unit == VectorUnit::kPlain && !options.plain_kernel;
  if (serially && options.threads < 2) {
    r.serial_trials = trials;
    deal_trials_serially(rule, hand, state, trials, counts);
    return counts;
  }
  const int64_t first =
      std::min(trials, std::max<int64_t>(options.first_trials, 1));
  double values_dealt = static_cast<double>(
      deal_trials_serially(rule, hand, state, first, counts));
  r.serial_trials += first;
  // Measured when the first round is planned; it changes the stretches'
  // length only.
  double overlap = -1;
  for (;;) {
    const int64_t done = counts.trials();
    const int64_t left = trials - done;
    if (left == 0) break;
    // Aim past the rest by a few standard errors both of the mean trial
    // length learnt so far and of the trial count in so many values: a round
    // stops where the batch ends, so that aiming long costs little, and
    // seldom falls short.
    const double mean = values_dealt / static_cast<double>(done);
    const double spread =
        std::min(0.75, 4 / std::sqrt(static_cast<double>(done)));
    const double aim = (static_cast<double>(left) * (1 + spread) +
                        8 * std::sqrt(static_cast<double>(left))) *
                       options.aim_scale;
    const double shortest =
        options.stretch_values != 0 ? options.stretch_values : kMinStretch;
    if (overlap < 0 && aim * mean >= shortest * group) {
      overlap = options.stretch_values != 0 ? 0 : mean_overlap(rule, state);
    }
    const Round round = plan_round(aim * mean, group, overlap, options);
    if (round.lanes == 0) {
      r.serial_trials += left;
      deal_trials_serially(rule, hand, state, left, counts);
      break;
    }
    int64_t lanes_dealt = 0;
    int threads_dealing = 0;
    const JoinedStretches joined = deal_round(
        rule, plan, serially, options.threads, options.values_a_thread_costs,
        hand, state, round, left, &lanes_dealt, &threads_dealing);
    ++r.rounds;
    r.most_threads = std::max(r.most_threads, threads_dealing);
    r.joins_at_start += joined.met_at_start;
    r.joins_later += joined.met_later;
    r.stretches_dealt_again += joined.dealt_again;
    r.round_trials += joined.counts.trials();
    r.lanes_left_undealt += round.lanes - lanes_dealt;
    counts += joined.counts;
    hand = joined.hand;
    state = joined.state;
    values_dealt += static_cast<double>(joined.stretches) * round.length;
    if (joined.reached_end) {
      // The batch ends within the stretch after the last kept.
      ++r.rounds_cut;
      const int64_t owed = trials - counts.trials();
      r.serial_trials += owed;
      deal_trials_serially(rule, hand, state, owed, counts);
      break;
    }
  }
  return counts;
}

}  // namespace handodds
