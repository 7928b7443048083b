#ifndef HANDODDS_KERNEL_LANE_HANDS_H_
#define HANDODDS_KERNEL_LANE_HANDS_H_

// The two ways a lane keeps the cards it holds, for lane_kernel.h (and,
// like it, built once per vector unit with internal linkage). Each gives
// absent(card), whether a drawn card is new, and take(), which puts an
// accepted card in and empties the hand at a trial's end.
//
// MaskHand keeps a bit per card in W words: cheap while a deck fits in a
// word or two, but every word costs a test and an update each step.
// HeldCards keeps the cards themselves, a byte each in two words: a hand
// holds at most eight cards before a draw, so a draw is compared with all of
// them at once whatever the deck's size. The cards held fill the lowest
// bytes, and the bytes above them are empty (kNoCard), but for the byte just
// above, which may hold a copy of a held card (see take()).

#include <cstdint>

#include "kernel/lane_columns.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

template <class B, int W>
struct MaskHand {
  using V = typename B::V;
  using M = typename B::M;
  static constexpr int kLayout = W;
  V word[W];
  V bit[W];  // the drawn card's bit, from absent() to take()

  void load(const LaneColumns& lanes, int lane) {
    for (int w = 0; w < W; ++w) word[w] = B::load(lanes.mask[w] + lane);
  }
  void store(const LaneColumns& lanes, int lane) const {
    for (int w = 0; w < W; ++w) B::store(lanes.mask[w] + lane, word[w]);
  }
  M absent(V card) {
    // The card's bit in each word: the bit of 32 or more, or of a
    // "negative" number, is 0, so only the card's own word has it.
    // A deck of one word has cards below 32 alone.
    bit[0] = W == 1 ? B::bit(card) : B::bit_or_zero(card);
    M accepted = B::none(word[0], bit[0]);
    for (int w = 1; w < W; ++w) {
      bit[w] = B::bit_or_zero(B::sub(card, B::set1(32u * w)));
      accepted = B::mand(accepted, B::none(word[w], bit[w]));
    }
    return accepted;
  }
  void take(V /*card*/, M /*accepted*/, M ends, V /*info*/) {
    // A rejected card's bit is set already, so the bit goes in either way.
    for (int w = 0; w < W; ++w) word[w] = B::or_unless(ends, word[w], bit[w]);
  }
};

template <class B>
struct HeldCards {
  using V = typename B::V;
  using M = typename B::M;
  static constexpr int kLayout = kHeldCards;
  V held[2];  // the cards held a byte each
  V spread;   // the drawn card in every byte, from absent() to take()

  void load(const LaneColumns& lanes, int lane) {
    for (int w = 0; w < 2; ++w) held[w] = B::load(lanes.mask[w] + lane);
  }
  void store(const LaneColumns& lanes, int lane) const {
    for (int w = 0; w < 2; ++w) B::store(lanes.mask[w] + lane, held[w]);
  }
  M absent(V card) {
    // Cards are below 200, so an empty byte never matches.
    spread = B::spread_bytes(card);
    return B::no_byte_equal(held[0], held[1], spread);
  }
  void take(V card, M accepted, M ends, V info) {
    if constexpr (B::kSlotWrite) {
      // The card goes into the byte after the cards held, accepted or not:
      // a rejected card is held already, so that copy of it matches nothing
      // it should not, and the next draw writes over it. Takes no shift,
      // where a unit has no funnel shift and compares bytes cheaply.
      const V count = B::spread_bytes(info);  // the cards held, below 9
      held[0] = B::ones_where(
          ends, B::select_bytes(B::bytes_equal(count, B::set1(0x03020100)),
                                spread, held[0]));
      held[1] = B::ones_where(
          ends, B::select_bytes(B::bytes_equal(count, B::set1(0x07060504)),
                                spread, held[1]));
    } else {
      // The hand moves up a byte and the card goes into the lowest, the last
      // taken lowest: a hand holds at most eight cards before a draw, the
      // ninth ending the trial.
      held[1] = B::ones_where(
          ends, B::funnel_where(accepted, held[1], held[1], held[0]));
      if constexpr (B::kFunnelShift) {
        // The spread card's top byte is the card.
        held[0] = B::ones_where(
            ends, B::funnel_where(accepted, held[0], held[0], spread));
      } else {
        held[0] = B::ones_where(
            ends,
            B::or_where(accepted, held[0], B::template slli<8>(held[0]), card));
      }
    }
  }
};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_KERNEL_LANE_HANDS_H_
