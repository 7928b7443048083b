#ifndef HANDODDS_KERNEL_HELD_BYTES_H_
#define HANDODDS_KERNEL_HELD_BYTES_H_

// The cards held dealt in lanes of 8 bits, for decks of at most
// kHeldBytesMostTargets target cards, written once over a unit's vector
// types (GCC and Clang vector extensions); included by lane_kernel.h and,
// like it, built once per unit with internal linkage.
//
// A card, an info and a tally need far fewer than 32 bits, and the hand's
// work is most of a step. A lane's info fits a byte (the count of cards,
// whether the extra-draw card is held and the target cards held), and a card of
// the largest deck does too, so four registers' lanes (A, B, C and D) share
// registers of bytes for all but the generator: a register then holds one
// card of each of its lanes, the card a step draws needs no spreading, and
// the compare with the cards held, the info and the tallies cost one
// operation for four registers' lanes. Fewer registers live a step leave
// room for the constants, which then need no loading from memory.
//
// One chain of work runs from step to step: the cards held, the compare,
// the end, the info, and the cards held again. So the chain is kept short:
// the end is first found as if the card were taken, and a hand whose trial
// ended keeps its bytes, for its next card goes into all of them (while the
// count is 0 a card matching them is taken all the same). The columns get
// their empty bytes back as the call ends.
//
// A byte info keeps the card count plus one in its low nibble (the lookup
// reads it there), 0x10 while the extra-draw card is not held and the count
// of target cards held from bit 5 (0x20 a card). A trial ends when the count
// reaches 6 with either of the high fields set, or 9: a byte lookup by the
// count gives the info below which it goes on. With at most one target card
// one signed compare tells, and with the count one up, bit 1 is set at both
// counts a trial ends with, so a trial adds ended & info & 0x22 to a byte of
// counters: 2, and 32 when it dealt the target card. With more, the info's
// top bit may be set, so the compare is unsigned, and the tallies are kept
// by target count (see kTwoBitCounterSteps).
//
// A unit B that deals so names the type that gives these operations, itself
// or another, as B::Narrow, which gives beside the kernel's operations: Half
// and Bytes (vector types of the same size in 16-bit and 8-bit lanes);
// narrow(a, b) (the low halves of a's 32-bit lanes and b's in one register)
// with widen_low and widen_high undoing it (to a's lanes and b's,
// zero-extended); narrow_bytes(a, b) (the low bytes of a's 16-bit lanes and
// b's in one register, each value below 256) with widen_bytes_low and
// widen_bytes_high undoing it; mulhi (the high half of an unsigned 16-bit
// product), or kQuotientIn32 where two 32-bit multiplies and a narrowing cost
// less; subs_bytes (unsigned, saturating); lookup_bytes (t[i] for indices
// below 16, and 0 for the index 0xFF, as every unit's byte lookup gives);
// lookup_low_nibble (t[i & 15] for each byte i, or 0 where i's bit 7 is set,
// as the unit's lookup has it); and blend_bytes (m ? a : b by bytes whose
// mask is all ones or none).

#include <cstdint>
#include <type_traits>

#include "kernel/lane_columns.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

// A lane's info in a byte: the count of cards plus one in the low nibble,
// the extra-draw card not held, and the target cards held from bit 5.
struct HeldBytesInfo {
  static constexpr uint32_t kCount = 0x01;  // added to the count of cards
  static constexpr uint32_t kCountMask = 0x0F;
  static constexpr uint32_t kNotExtra = 0x10;  // the extra-draw card not held
  static constexpr int kTargetShift = 5;
  static constexpr uint32_t kTarget = 1u << kTargetShift;
  static constexpr uint32_t kFresh = kCount | kNotExtra;
  static constexpr uint32_t kTally = 0x22;
};

// The kernel's 32-bit info of four lanes (see hand_state.h) to a byte info,
// in 32-bit lanes, and back.
template <class B>
typename B::V narrow_info(typename B::V info) {
  using I = HeldBytesInfo;
  const typename B::V cards = (info & kInfoCardsMask) + I::kCount;
  const typename B::V not_extra =
      ~(info >> (kInfoExtraDrawShift - 4)) & I::kNotExtra;
  const typename B::V targets = (info >> kInfoTargetShift) << I::kTargetShift;
  return cards | not_extra | targets;
}
template <class B>
typename B::V widen_info(typename B::V narrow) {
  using I = HeldBytesInfo;
  const typename B::V cards = (narrow & kInfoCardsMask) - I::kCount;
  const typename B::V extra = (~narrow & I::kNotExtra)
                              << (kInfoExtraDrawShift - 4);
  const typename B::V targets = (narrow >> I::kTargetShift & 7)
                                << kInfoTargetShift;
  return cards | extra | targets;
}

// The next card of two registers' lanes, in 16-bit lanes in the order of
// B::narrow, from their generator states, which it steps. As in the kernel,
// the lanes step twice the generator's state.
template <class B>
struct PairCards {
  using V = typename B::V;
  using Half = typename B::Half;

  explicit PairCards(const DeckRule& rule)
      : magic((Half)B::set1(rule.divider.m * 0x10001u)),
        shift(static_cast<int>(rule.divider.shift) - 16),
        magic32(B::set1(rule.divider.m)),
        shift32(rule.divider.shift),
        deck_size((Half)B::set1(rule.divider.n * 0x10001u)) {}

  Half draw(V& a, V& b) const {
    a = a * multiplier + increment;
    b = b * multiplier + increment;
    const V a_value = a >> 17, b_value = b >> 17;
    const Half value = B::narrow(a_value, b_value);
    Half quotient;
    if constexpr (B::kQuotientIn32) {
      // value * m is below 2^31.
      quotient = B::narrow(B::srl_by(a_value * magic32, B::count(shift32)),
                           B::srl_by(b_value * magic32, B::count(shift32)));
    } else {
      quotient = B::mulhi(value, magic) >> shift;
    }
    return (Half)(value - quotient * deck_size);
  }

  const V multiplier = B::set1(RandomSource::kMultiplier);
  const V increment = B::set1(2 * RandomSource::kIncrement);
  // floor(v / n) = (v * m) >> shift, with m below 2^16 and shift at least
  // 16 for every deck: a 16-bit high multiply, then a shift.
  const Half magic;
  const int shift;
  const V magic32;
  const uint32_t shift32;
  const Half deck_size;
};

// Steps a byte-lane dealer takes between adding its tallies to the columns:
// at most 7 trials a lane end in them (one per six values), so that 2 a
// trial and 32 a trial with the target card stay below 256.
constexpr uint32_t kByteCounterSteps = 42;

// What a byte-lane dealer tallies: trials alone (no target card), trials
// with and without the target card (one), or trials by their target count
// (two to kHeldBytesMostTargets target cards).
enum class ByteTargets { kNone, kOne, kMany };

// With two target cards or more, a trial adds one to a 2-bit counter of its
// target count, four counters a byte in two registers; at most 3 trials a
// lane end in 18 steps, so the counters are added to byte counters that
// often, and those, which at most 252 trials a lane reach in 84 such
// intervals, to the columns every 84 intervals.
constexpr uint32_t kTwoBitCounterSteps = 18;
constexpr int kTwoBitIntervals = 84;

template <class B, ByteTargets kTargets>
void deal_held_bytes_with(const DeckRule& rule, const LaneColumns& lanes,
                          int first, int count, uint32_t values) {
  using V = typename B::V;
  using Half = typename B::Half;
  using Bytes = typename B::Bytes;
  typedef int8_t SignedBytes __attribute__((vector_size(sizeof(Bytes))));
  using I = HeldBytesInfo;
  constexpr int L = B::kLanes;
  constexpr bool kMany = kTargets == ByteTargets::kMany;
  static_assert(sizeof(Bytes) == 4 * L, "four registers' lanes fill one");
  auto bytes = [](uint32_t x) { return (Bytes)B::set1(x * 0x01010101u); };
  const PairCards<B> cards(rule);
  // What a card adds to the info, by (k + 1) - card, saturated: the
  // extra-draw card (k) reads entry 1, the target cards (k - 1 down to 0)
  // entries 2 to k + 1, any other card entry 0.
  const uint32_t k = rule.target_count;
  const Bytes card_index = bytes(k + 1);
  uint8_t card_infos[16] = {};
  card_infos[0] = I::kCount;
  card_infos[1] = static_cast<uint8_t>(I::kCount - I::kNotExtra);
  for (uint32_t c = 2; c <= k + 1; ++c) card_infos[c] = I::kCount + I::kTarget;
  const Bytes info_table = (Bytes)B::byte_table(card_infos);
  // By the count (plus one), the info a trial may reach without ending.
  uint8_t goes_on[16];
  for (uint8_t& g : goes_on) g = 0x7F;
  goes_on[kOpeningHandSize + I::kCount] = kOpeningHandSize + I::kCount;
  goes_on[kHandSlots + I::kCount] = 0;
  const Bytes ends_table = (Bytes)B::byte_table(goes_on);
  // With many target cards the info's top bit may be set (four target cards
  // or more), so the end is told by an unsigned compare with the most the
  // info may reach after the card, looked up by the count before it: this
  // lookup then waits on nothing of the step.
  uint8_t limits[16];
  for (uint8_t& l : limits) l = 0xFF;
  limits[kOpeningHandSize] = kOpeningHandSize + I::kCount;
  limits[kHandSlots] = 0;
  const Bytes limit_table = (Bytes)B::byte_table(limits);
  // By the info's high nibble (2t, plus 1 while the extra-draw card is not
  // held), a 2-bit counter of target count t: t below 4 in the first
  // register, the rest in the second.
  uint8_t counter_bits[2][16] = {};
  for (int t = 0; t < kTargetCounts; ++t) {
    for (int not_extra = 0; not_extra < 2; ++not_extra) {
      counter_bits[t / 4][2 * t + not_extra] =
          static_cast<uint8_t>(1u << 2 * (t % 4));
    }
  }
  const Bytes low_counter_table = (Bytes)B::byte_table(counter_bits[0]);
  const Bytes high_counter_table = (Bytes)B::byte_table(counter_bits[1]);
  const Bytes low_nibble = bytes(0x0F);
  const Bytes two_bits = bytes(3);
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
  // Adds a register of byte counts to the four registers' lanes of a column.
  auto add_to_column = [&](uint32_t* column, int group, Bytes counts) {
    V wide[4];
    widen4(counts, wide);
    for (int r = 0; r < 4; ++r) {
      uint32_t* at = column + group + r * L;
      B::store(at, B::load(at) + wide[r]);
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
        in[r] = narrow_info<B>(B::load(lanes.info + group + r * L));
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
    constexpr uint32_t kSteps = kMany ? kTwoBitCounterSteps : kByteCounterSteps;
    constexpr int kIntervals = kMany ? kTwoBitIntervals : 1;
    Bytes counters[kTargetCounts] = {};
    int intervals = 0;
    uint32_t done = 0;
    while (done < values) {
      const uint32_t steps = values - done < kSteps ? values - done : kSteps;
      Bytes tally = {}, high_tally = {};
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
        const Bytes seen = (Bytes)((((held[0] == card) | (held[1] == card)) |
                                    ((held[2] == card) | (held[3] == card))) |
                                   (((held[4] == card) | (held[5] == card)) |
                                    ((held[6] == card) | (held[7] == card))));
        // Whether the trial ends: the card is taken (not seen) and ends it.
        // With many target cards, whether it goes on instead, as the
        // unsigned compare gives it.
        Bytes ends = {}, goes_on = {};
        if constexpr (kMany) {
          const Bytes limit = (Bytes)B::lookup_bytes((V)limit_table, (V)count);
          goes_on = (Bytes)(taken <= limit) | seen;
          // A lane whose trial goes on looks up index 0xFF, which reads 0.
          const Bytes index =
              ((Bytes)((Half)taken >> 4) & low_nibble) | goes_on;
          tally += (Bytes)B::lookup_bytes((V)low_counter_table, (V)index);
          high_tally += (Bytes)B::lookup_bytes((V)high_counter_table, (V)index);
        } else {
          const Bytes ends_if_taken =
              (Bytes)((SignedBytes)taken >
                      (SignedBytes)B::lookup_low_nibble(ends_table, taken));
          ends = ends_if_taken & ~seen;
          if constexpr (kTargets == ByteTargets::kOne) {
            tally += ends & taken & tally_bits;
          } else {
            tally -= ends;
          }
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
        const Bytes next = B::blend_bytes(seen, if_seen, taken);
        if constexpr (kMany) {
          info = B::blend_bytes(goes_on, next, fresh);
        } else {
          info = B::blend_bytes(ends, fresh, next);
        }
      }
      if constexpr (kMany) {
        for (int t = 0; t < kTargetCounts; ++t) {
          const Half from = (Half)(t < 4 ? tally : high_tally);
          counters[t] += (Bytes)(from >> (2 * (t % 4))) & two_bits;
        }
        if (++intervals == kIntervals || done + steps == values) {
          for (int t = 0; t < kTargetCounts; ++t) {
            add_to_column(lanes.ended[t], group, counters[t]);
            counters[t] = Bytes{};
          }
          intervals = 0;
        }
      } else {
        V ended[4];
        widen4(tally, ended);
        for (int r = 0; r < 4; ++r) {
          const int lane = group + r * L;
          if constexpr (kTargets == ByteTargets::kOne) {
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
      B::store(lanes.info + lane, widen_info<B>(out[r]));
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
void deal_held_bytes(const DeckRule& rule, const LaneColumns& lanes, int first,
                     int count, uint32_t values) {
  switch (rule.target_count) {
    case 0:
      return deal_held_bytes_with<B, ByteTargets::kNone>(rule, lanes, first,
                                                         count, values);
    case 1:
      return deal_held_bytes_with<B, ByteTargets::kOne>(rule, lanes, first,
                                                        count, values);
    default:
      return deal_held_bytes_with<B, ByteTargets::kMany>(rule, lanes, first,
                                                         count, values);
  }
}

// Whether a unit deals the cards held in bytes: it names the type that
// gives the operations (Narrow), itself or another.
template <class B, class = void>
struct HasHeldBytes : std::false_type {};
template <class B>
struct HasHeldBytes<B, std::void_t<typename B::Narrow>> : std::true_type {};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_KERNEL_HELD_BYTES_H_
