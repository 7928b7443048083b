#ifndef HANDODDS_KERNEL_HELD_QUADS_H_
#define HANDODDS_KERNEL_HELD_QUADS_H_

// The cards held dealt in lanes of 8 bits, for decks with at most one
// target card, written once over a unit's vector types like held_pairs.h;
// included by lane_kernel.h and, like it, built once per unit with internal
// linkage.
//
// A deck of one target card or none needs but a byte a lane for its info:
// the count of cards, whether the extra-draw card is held and whether the
// target card is. So four registers' lanes (A, B, C and D) share registers
// of bytes for all but the generator: a register then holds one card of
// each of its lanes, the card a step draws needs no spreading, and the
// compare with the cards held, the info and the tallies cost one operation
// for four registers' lanes. Fewer registers live a step leave room for the
// constants, which then need no loading from memory.
//
// One chain of work runs from step to step here, where the 16-bit lanes
// have two: the cards held, the compare, the end, the info, and the cards
// held again. So the chain is kept short: the end is first found as if the
// card were taken, and a hand whose trial ended keeps its bytes, for its
// next card goes into all of them (while the count is 0 a card matching
// them is taken all the same). The columns get their empty bytes back as
// the call ends.
//
// A byte info keeps the card count plus one in its low nibble (the lookup
// reads it there), 0x10 while the extra-draw card is not held and 0x20 while
// the target card is. A trial ends when the count reaches 6 with either flag
// set, or 9: a byte lookup by the count gives the info below which it goes
// on, and one signed compare tells. With the count one up, bit 1 is set at
// both counts a trial ends with, so a trial adds ended & info & 0x22 to a
// byte of counters: 2, and 32 when it dealt the target card.
//
// Every unit that deals in 16-bit lanes deals so, and gives, beside the
// operations of held_pairs.h: narrow_bytes(a, b) (the low bytes of a's 16-bit
// lanes and b's in one register, each value below 256) with widen_bytes_low and
// widen_bytes_high undoing it (to a's lanes and b's, zero-extended).

#include <cstdint>

#include "kernel/held_pairs.h"
#include "kernel/lane_dealer.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

// Steps a byte-lane dealer takes between adding its tallies to the columns:
// at most 7 trials a lane end in them (one per six values), so that 2 a
// trial and 32 a trial with the target card stay below 256.
constexpr uint32_t kByteCounterSteps = 42;

struct HeldQuadsInfo {
  static constexpr uint32_t kCount = 0x01;  // added to the count of cards
  static constexpr int kCountShift = 0;     // where the count lies
  static constexpr uint32_t kCountMask = 0x0F;
  static constexpr uint32_t kMarker = 0;
  static constexpr uint32_t kNotExtra = 0x10;  // the extra-draw card not held
  static constexpr uint32_t kTarget = 0x20;
  static constexpr uint32_t kFresh = kCount | kNotExtra;
  static constexpr uint32_t kTally = 0x22;
};

template <class B, bool kOneTarget>
void deal_held_quads_with(const DeckRule& rule, const LaneColumns& lanes,
                          int first, int count, uint32_t values) {
  using V = typename B::V;
  using Half = typename B::Half;
  using Bytes = typename B::Bytes;
  typedef int8_t SignedBytes __attribute__((vector_size(sizeof(Bytes))));
  using I = HeldQuadsInfo;
  constexpr int L = B::kLanes;
  static_assert(sizeof(Bytes) == 4 * L, "four registers' lanes fill one");
  auto bytes = [](uint32_t x) { return (Bytes)B::set1(x * 0x01010101u); };
  const PairCards<B> cards(rule);
  // What a card adds to the info, by (k + 1) - card, saturated: the
  // extra-draw card (k) reads entry 1, the target card (0 when k is 1)
  // entry 2, any other card entry 0.
  const uint32_t k = rule.target_count;
  const Bytes card_index = bytes(k + 1);
  uint8_t card_infos[16] = {};
  card_infos[0] = I::kCount;
  card_infos[1] = static_cast<uint8_t>(I::kCount - I::kNotExtra);
  card_infos[2] = I::kCount + I::kTarget;
  const Bytes info_table = (Bytes)B::byte_table(card_infos);
  // By the count (plus one), the info a trial may reach without ending.
  uint8_t goes_on[16];
  for (uint8_t& g : goes_on) g = 0x7F;
  goes_on[kOpeningHandSize + I::kCount] = kOpeningHandSize + I::kCount;
  goes_on[kHandSlots + I::kCount] = 0;
  const Bytes ends_table = (Bytes)B::byte_table(goes_on);
  const Bytes count_mask = bytes(I::kCountMask);
  const SignedBytes one = (SignedBytes)bytes(I::kCount);
  const Bytes tally_bits = bytes(I::kTally);
  const Bytes fresh = bytes(I::kFresh);
  // Slot w is kept while the count (plus one) is above w + 1.
  SignedBytes slots[8];
  for (int w = 0; w < 8; ++w) slots[w] = (SignedBytes)bytes(w + I::kCount);

  // The four registers' lanes of 32-bit values in one register of bytes.
  auto narrow4 = [](const V(&v)[4]) {
    return B::narrow_bytes(B::narrow(v[0], v[1]), B::narrow(v[2], v[3]));
  };
  // The four registers' lanes of a register of bytes, in 32-bit lanes.
  auto widen4 = [](Bytes b, V(&out)[4]) {
    for (int h = 0; h < 2; ++h) {
      const Half t = h == 0 ? B::widen_bytes_low(b) : B::widen_bytes_high(b);
      out[2 * h] = B::widen_low(t);
      out[2 * h + 1] = B::widen_high(t);
    }
  };

  for (int group = first; group < first + count; group += 4 * L) {
    V state[4];
    Bytes held[8];
    for (int r = 0; r < 4; ++r) {
      const V before = B::load(lanes.state + group + r * L);
      state[r] = before + before;
    }
    Bytes info;
    {
      V in[4];
      for (int r = 0; r < 4; ++r) {
        in[r] = narrow_info<B, I>(B::load(lanes.info + group + r * L));
      }
      info = narrow4(in);
    }
    for (int word = 0; word < 2; ++word) {
      V held_word[4];
      for (int r = 0; r < 4; ++r) {
        held_word[r] = B::load(lanes.mask[word] + group + r * L);
      }
      for (int w = 4 * word; w < 4 * word + 4; ++w) {
        V in[4];
        for (int r = 0; r < 4; ++r)
          in[r] = held_word[r] >> (8 * (w % 4)) & 0xFF;
        held[w] = narrow4(in);
      }
    }
    // The card is drawn a step ahead.
    auto draw = [&] {
      return B::narrow_bytes(cards.draw(state[0], state[1]),
                             cards.draw(state[2], state[3]));
    };

    Bytes next_card = draw();
    uint32_t done = 0;
    while (done < values) {
      const uint32_t steps =
          values - done < kByteCounterSteps ? values - done : kByteCounterSteps;
      Bytes tally = {};
      for (uint32_t step = 0; step < steps; ++step) {
        const Bytes card = next_card;
        next_card = draw();
        // The count (plus one) before the card, and whether a trial is under
        // way: a fresh hand's bytes may still hold the cards of the trial
        // before it, which its first card writes over.
        const Bytes count = info & count_mask;
        const Bytes under_way = (Bytes)((SignedBytes)count > one);
        const Bytes taken =
            info + (Bytes)B::lookup_bytes((V)info_table,
                                          (V)B::subs_bytes(card_index, card));
        const Bytes ends_if_taken =
            (Bytes)((SignedBytes)taken >
                    (SignedBytes)B::lookup_low_nibble(ends_table, taken));
        const Bytes seen = (Bytes)((((held[0] == card) | (held[1] == card)) |
                                    ((held[2] == card) | (held[3] == card))) |
                                   (((held[4] == card) | (held[5] == card)) |
                                    ((held[6] == card) | (held[7] == card))));
        const Bytes ends = ends_if_taken & ~seen;
        if constexpr (kOneTarget) {
          tally += ends & taken & tally_bits;
        } else {
          tally -= ends;
        }
        // The card goes into every byte from the count on, accepted or
        // not: a rejected card is held already, so its copies match nothing
        // they should not, and the next draws write over them.
        for (int w = 0; w < 8; ++w) {
          held[w] = B::blend_bytes((Bytes)((SignedBytes)count > slots[w]),
                                   held[w], card);
        }
        // A card seen in a fresh hand's bytes is taken all the same; it
        // cannot end the trial.
        const Bytes if_seen = B::blend_bytes(under_way, info, taken);
        info =
            B::blend_bytes(ends, fresh, B::blend_bytes(seen, if_seen, taken));
      }
      V ended[4];
      widen4(tally, ended);
      for (int r = 0; r < 4; ++r) {
        const int lane = group + r * L;
        if constexpr (kOneTarget) {
          const V with_target = ended[r] >> 5;
          const V without = (ended[r] >> 1 & 15) - with_target;
          B::store(lanes.ended[0] + lane,
                   B::load(lanes.ended[0] + lane) + without);
          B::store(lanes.ended[1] + lane,
                   B::load(lanes.ended[1] + lane) + with_target);
        } else {
          B::store(lanes.ended[0] + lane,
                   B::load(lanes.ended[0] + lane) + ended[r]);
        }
      }
      done += steps;
    }

    const GeneratorJump jump = generator_jump(values);
    V out[4];
    widen4(info, out);
    for (int r = 0; r < 4; ++r) {
      const int lane = group + r * L;
      const V before = B::load(lanes.state + lane);
      B::store(lanes.state + lane, before * jump.mul + jump.add);
      B::store(lanes.info + lane, widen_info<B, I>(out[r]));
    }
    // A fresh hand holds no card, whatever its bytes still hold.
    const Bytes idle = (Bytes)((SignedBytes)(info & count_mask) <= one);
    for (int word = 0; word < 2; ++word) {
      V held_word[4] = {};
      for (int w = 4 * word; w < 4 * word + 4; ++w) {
        widen4(held[w] | idle, out);
        for (int r = 0; r < 4; ++r) held_word[r] |= out[r] << (8 * (w % 4));
      }
      for (int r = 0; r < 4; ++r) {
        B::store(lanes.mask[word] + group + r * L, held_word[r]);
      }
    }
  }
}

template <class B>
void deal_held_quads(const DeckRule& rule, const LaneColumns& lanes, int first,
                     int count, uint32_t values) {
  if (rule.target_count == 0) {
    deal_held_quads_with<B, false>(rule, lanes, first, count, values);
  } else {
    deal_held_quads_with<B, true>(rule, lanes, first, count, values);
  }
}

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_KERNEL_HELD_QUADS_H_
