#ifndef HANDODDS_SIMULATION_LANE_KERNEL_H_
#define HANDODDS_SIMULATION_LANE_KERNEL_H_

// The lane dealer written once over a vector type. Each of
// lane_dealer_{plain,avx2,avx512}.cpp includes it with its own vector
// operations and is built for its own instructions; everything here has
// internal linkage, and it calls no inline function of another header, so
// that no copy built for wider instructions can stand in for another file's
// (the linker keeps one copy of an inline function, from any file).
//
// A vector type B provides: V (lanes of 32 bits), M (a lane mask),
// kLanes, load/store (unaligned), set1, add, sub, mul (low 32 bits), and_,
// or_, srl (by a count in each lane, 32 or more giving 0), sll (the same),
// srli (by a constant), eq, lt, none (a & b == 0), mand, mor, select
// (m ? a : b), add_where (m ? a + b : a), zero_where (m ? 0 : a) and
// or_unless (m ? 0 : a | b).

#include <cstdint>

#include "simulation/hand_state.h"
#include "simulation/lane_dealer.h"

namespace handodds {
namespace {

// A lane ends at most one trial per six values, so 4-bit counters, one per
// target count, cannot overflow within this many steps.
constexpr uint32_t kCounterSteps = 64;

template <class B, int W, int R>
void deal_group(const DeckRule& rule, const LaneColumns& lanes, int first,
                uint32_t values) {
  using V = typename B::V;
  using M = typename B::M;
  constexpr int L = B::kLanes;
  const V zero = B::set1(0), one = B::set1(1);
  const V multiplier = B::set1(RandomSource::kMultiplier);
  const V increment = B::set1(RandomSource::kIncrement);
  const V low15 = B::set1(0x7FFFu);
  const V magic = B::set1(rule.divider.m), shift = B::set1(rule.divider.shift);
  const V deck_size = B::set1(rule.divider.n);
  const V targets = B::set1(rule.target_count);
  const V target_info = B::set1(kInfoTarget);
  const V extra_info = B::set1(kInfoExtraDraw);
  const V six = B::set1(6), nine = B::set1(9), fifteen = B::set1(15);

  V state[R], info[R], mask[R][W], counters[R];
  for (int r = 0; r < R; ++r) {
    const int lane = first + r * L;
    state[r] = B::load(lanes.state + lane);
    info[r] = B::load(lanes.info + lane);
    for (int w = 0; w < W; ++w) mask[r][w] = B::load(lanes.mask[w] + lane);
  }

  uint32_t done = 0;
  while (done < values) {
    const uint32_t steps =
        values - done < kCounterSteps ? values - done : kCounterSteps;
    for (int r = 0; r < R; ++r) counters[r] = zero;
    for (uint32_t step = 0; step < steps; ++step) {
      for (int r = 0; r < R; ++r) {
        state[r] = B::add(B::mul(state[r], multiplier), increment);
        const V value = B::and_(B::template srli<16>(state[r]), low15);
        const V quotient = B::srl(B::mul(value, magic), shift);
        const V card = B::sub(value, B::mul(quotient, deck_size));
        // The card's bit in each mask word: a shift by 32 or more, or by a
        // "negative" count, gives 0, so only the card's own word has it.
        V bit[W];
        bit[0] = B::sll(one, card);
        M accepted = B::none(mask[r][0], bit[0]);
        for (int w = 1; w < W; ++w) {
          bit[w] = B::sll(one, B::sub(card, B::set1(32u * w)));
          accepted = B::mand(accepted, B::none(mask[r][w], bit[w]));
        }
        V added = B::add(info[r], one);
        added = B::add_where(B::lt(card, targets), added, target_info);
        added = B::add_where(B::eq(card, targets), added, extra_info);
        // Ends with the sixth card, or the ninth after an opening hand with
        // the extra-draw card and no target card (see trial_ends).
        const V cards = B::and_(added, fifteen);
        const V needed =
            B::select(B::eq(B::template srli<kInfoExtraDrawShift>(added), one),
                      nine, six);
        const M ends =
            B::mand(accepted, B::mor(B::eq(cards, needed), B::eq(cards, nine)));
        // Tally counter t sits at bits 4t..4t+3.
        counters[r] = B::add_where(
            ends, counters[r],
            B::sll(one, B::template srli<kInfoTargetShift - 2>(added)));
        info[r] = B::zero_where(ends, B::select(accepted, added, info[r]));
        // A rejected card's bit is set already, so the bit goes in either
        // way; a trial's end clears the hand.
        for (int w = 0; w < W; ++w) {
          mask[r][w] = B::or_unless(ends, mask[r][w], bit[w]);
        }
      }
    }
    for (int r = 0; r < R; ++r) {
      const int lane = first + r * L;
      for (int t = 0; t < 7; ++t) {
        uint32_t* ended = lanes.ended[t] + lane;
        const V count =
            B::and_(B::srl(counters[r], B::set1(static_cast<uint32_t>(4 * t))),
                    fifteen);
        B::store(ended, B::add(B::load(ended), count));
      }
    }
    done += steps;
  }

  for (int r = 0; r < R; ++r) {
    const int lane = first + r * L;
    B::store(lanes.state + lane, state[r]);
    B::store(lanes.info + lane, info[r]);
    for (int w = 0; w < W; ++w) B::store(lanes.mask[w] + lane, mask[r][w]);
  }
}

template <class B, int W>
void deal_groups(const DeckRule& rule, const LaneColumns& lanes, int first,
                 int count, uint32_t values) {
  constexpr int group = B::kLanes * registers_interleaved(W);
  for (int lane = first; lane < first + count; lane += group) {
    deal_group<B, W, registers_interleaved(W)>(rule, lanes, lane, values);
  }
}

template <class B>
void deal_lanes_with(int mask_words, const DeckRule& rule,
                     const LaneColumns& lanes, int first, int count,
                     uint32_t values) {
  switch (mask_words) {
    case 1:
      return deal_groups<B, 1>(rule, lanes, first, count, values);
    case 2:
      return deal_groups<B, 2>(rule, lanes, first, count, values);
    case 3:
      return deal_groups<B, 3>(rule, lanes, first, count, values);
    case 4:
      return deal_groups<B, 4>(rule, lanes, first, count, values);
    case 5:
      return deal_groups<B, 5>(rule, lanes, first, count, values);
    case 6:
      return deal_groups<B, 6>(rule, lanes, first, count, values);
    default:
      return deal_groups<B, 7>(rule, lanes, first, count, values);
  }
}

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_SIMULATION_LANE_KERNEL_H_
