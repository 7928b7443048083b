#ifndef HANDODDS_KERNEL_HELD_PAIRS_H_
#define HANDODDS_KERNEL_HELD_PAIRS_H_

// The cards held dealt in lanes of 16 bits, for decks of 2 to 13 target
// cards (held_quads.h deals those of fewer), written once over a unit's vector
// types (GCC and Clang vector extensions); included by lane_kernel.h and, like
// it, built once per unit with internal linkage.
//
// A card, an info and a tally need far fewer than 32 bits, and the hand's
// work is most of a step: in 16-bit lanes a register does twice the lanes'
// hand work. So two registers' lanes (A and B) share registers of 16-bit
// lanes for all but the generator, in the order the unit's narrow() gives.
// A lane's eight cards held lie two to a 16-bit lane in four registers, each
// compared with the card at once; the columns keep them as HeldCards does,
// and the info as the kernel does, converted as a call starts and ends.
//
// A 16-bit info keeps the card count in its high byte (the slot the card
// goes to), and in its low byte a marker 0x0B, the extra-draw bit flipped at
// bit 4 (set while the card is not held) and the target count at bits 5-7.
// With the count in the high byte, a byte lookup by the count gives the
// info below which the trial goes on (the sixth card ends it when the low
// byte is more than the marker alone, the ninth always), and one signed
// compare tells the end. A trial adds 1 << 4t for target count t to one of
// two registers of 4-bit counters, t below 4 and the rest, from two lookups
// by t.
//
// A unit B that deals so gives, beside the kernel's operations: Half, Bytes
// and SignedHalf (vector types of the same size in 16-bit, 8-bit and signed
// 16-bit lanes); narrow(a, b) (the low halves of a's lanes and b's in one
// register) with widen_low and widen_high undoing it (to a's lanes and b's,
// zero-extended); mulhi (the high half of an unsigned 16-bit product), or
// kQuotientIn32 where two 32-bit multiplies and a narrowing cost less;
// subs_bytes (unsigned, saturating); lookup_low_nibble (t[i & 15] for each
// byte i, or 0 where i's bit 7 is set, as the unit's lookup has it); and
// blend_bytes (m ? a : b by bytes whose mask is all ones or none).

#include <cstdint>
#include <type_traits>

#include "kernel/lane_dealer.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

struct HeldPairsInfo {
  static constexpr uint32_t kCount = 0;  // added to the count of cards
  static constexpr int kCountShift = 8;  // where the count lies
  static constexpr uint32_t kMarker = 0x0B;
  static constexpr uint32_t kNotExtra = 0x10;  // the extra-draw card not held
  static constexpr uint32_t kTarget = 0x20;
  static constexpr uint32_t kFresh = kMarker | kNotExtra;
};

// The kernel's 32-bit info of four lanes (see hand_state.h) to a narrow one
// laid out as I says (HeldPairsInfo, HeldQuadsInfo), in 32-bit lanes, and
// back.
template <class B, class I>
typename B::V narrow_info(typename B::V info) {
  const typename B::V cards = ((info & kInfoCardsMask) + I::kCount)
                              << I::kCountShift;
  const typename B::V not_extra =
      ~(info >> (kInfoExtraDrawShift - 4)) & I::kNotExtra;
  const typename B::V targets = (info >> kInfoTargetShift) << 5;
  return cards | not_extra | targets | I::kMarker;
}
template <class B, class I>
typename B::V widen_info(typename B::V narrow) {
  const typename B::V cards =
      (narrow >> I::kCountShift & kInfoCardsMask) - I::kCount;
  const typename B::V extra = (~narrow & I::kNotExtra)
                              << (kInfoExtraDrawShift - 4);
  const typename B::V targets = (narrow >> 5 & 7) << kInfoTargetShift;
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
        shift32(static_cast<int>(rule.divider.shift)),
        deck_size((Half)B::set1(rule.divider.n * 0x10001u)) {}

  Half draw(V& a, V& b) const {
    a = a * multiplier + increment;
    b = b * multiplier + increment;
    const V a_value = a >> 17, b_value = b >> 17;
    const Half value = B::narrow(a_value, b_value);
    Half quotient;
    if constexpr (B::kQuotientIn32) {
      // value * m is below 2^31.
      quotient =
          B::narrow(a_value * magic32 >> shift32, b_value * magic32 >> shift32);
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
  const int shift32;
  const Half deck_size;
};

template <class B>
void deal_held_pairs(const DeckRule& rule, const LaneColumns& lanes, int first,
                     int count, uint32_t values) {
  using V = typename B::V;
  using Half = typename B::Half;
  using Bytes = typename B::Bytes;
  using SignedHalf = typename B::SignedHalf;
  using I = HeldPairsInfo;
  constexpr int L = B::kLanes;
  constexpr int P = 2;  // pairs of registers dealt in turn
  constexpr int kHalves = static_cast<int>(sizeof(Half) / 2);
  const Half zero = {};
  // x in every 16-bit lane (x below 2^16).
  auto halves = [](uint32_t x) { return (Half)B::set1(x << 16 | x); };
  const PairCards<B> cards(rule);
  // A card's info by a byte lookup: the low byte's index is (k + 1) - card,
  // saturated, so the extra-draw card reads entry 1, the target cards the
  // entries above it, any other card entry 0, nothing; the high byte's index
  // is 15, whose entry adds the card to the count.
  const uint32_t k = rule.target_count;
  const Half card_index = halves(0x0F00 | (k + 1));
  uint8_t card_infos[16] = {};
  card_infos[15] = 1;
  card_infos[1] = static_cast<uint8_t>(0x100 - I::kNotExtra);
  for (uint32_t c = 2; c <= k + 1; ++c) card_infos[c] = I::kTarget;
  const Bytes info_table = (Bytes)B::byte_table(card_infos);
  // By the count in the high byte, the info a trial may reach without
  // ending; by the marker in the low byte, the marker. An info of four
  // target cards or more may read 0 for its low byte, below it either way.
  uint8_t goes_on[16];
  for (uint8_t& g : goes_on) g = 0x7F;
  goes_on[6] = 6;
  goes_on[9] = 8;
  goes_on[I::kMarker] = I::kMarker;
  const Bytes ends_table = (Bytes)B::byte_table(goes_on);
  // By t in the low byte and t + 8 in the high one, the bytes of 1 << 4t:
  // for t below 4 in the first table, the rest in the second.
  uint8_t counters[2][16] = {};
  for (int t = 0; t < kTargetCounts; ++t) {
    const uint32_t bit = 1u << 4 * (t % 4);
    counters[t / 4][t] = static_cast<uint8_t>(bit);
    counters[t / 4][t + 8] = static_cast<uint8_t>(bit >> 8);
  }
  const Bytes low_counters = (Bytes)B::byte_table(counters[0]);
  const Bytes high_counters = (Bytes)B::byte_table(counters[1]);
  const Half counter_index = halves(0x0800);
  const Half fresh = halves(I::kFresh);
  Half slots[4];
  for (int w = 0; w < 4; ++w) {
    slots[w] = halves((2 * w + 1) << 8 | 2 * w);
  }
  // A lookup by indices below 16, which every unit's lookup reads whole.
  auto lookup = [](Bytes t, Bytes i) {
    return (Bytes)B::lookup_bytes((V)t, (V)i);
  };
  // The low byte of each 16-bit lane in both its bytes (the card), and the
  // high byte (the count): one byte shuffle each.
  const uint8_t low_indices[16] = {0, 0, 2,  2,  4,  4,  6,  6,
                                   8, 8, 10, 10, 12, 12, 14, 14};
  const uint8_t high_indices[16] = {1, 1, 3,  3,  5,  5,  7,  7,
                                    9, 9, 11, 11, 13, 13, 15, 15};
  const Bytes low_spread = (Bytes)B::byte_table(low_indices);
  const Bytes high_spread = (Bytes)B::byte_table(high_indices);
  auto low_bytes = [&](Half a) { return (Half)lookup((Bytes)a, low_spread); };
  auto high_bytes = [&](Half a) { return (Half)lookup((Bytes)a, high_spread); };
  static_assert(kHalves == 2 * L, "a pair's lanes fill a register of halves");

  for (int group = first; group < first + count; group += 2 * P * L) {
    // held[p][w]: cards 2w and 2w + 1 of each of the pair's lanes.
    V state[2 * P];
    Half held[P][4], info[P], tally[P], high_tally[P], next_card[P];
    // As in the kernel, the lanes step twice the generator's state, and each
    // pair's card is drawn a step ahead.
    auto draw = [&](int p) {
      return cards.draw(state[2 * p], state[2 * p + 1]);
    };
    for (int p = 0; p < P; ++p) {
      const int a = group + 2 * p * L, b = a + L;
      for (int h = 0; h < 2; ++h) {
        const V before = B::load(lanes.state + a + h * L);
        state[2 * p + h] = before + before;
      }
      info[p] = B::narrow(narrow_info<B, I>(B::load(lanes.info + a)),
                          narrow_info<B, I>(B::load(lanes.info + b)));
      for (int w = 0; w < 2; ++w) {
        const V a_word = B::load(lanes.mask[w] + a);
        const V b_word = B::load(lanes.mask[w] + b);
        held[p][2 * w] = B::narrow(a_word & 0xFFFF, b_word & 0xFFFF);
        held[p][2 * w + 1] = B::narrow(a_word >> 16, b_word >> 16);
      }
      next_card[p] = draw(p);
    }

    uint32_t done = 0;
    while (done < values) {
      const uint32_t steps =
          values - done < kCounterSteps ? values - done : kCounterSteps;
      for (int p = 0; p < P; ++p) tally[p] = high_tally[p] = zero;
      for (uint32_t step = 0; step < steps; ++step) {
        for (int p = 0; p < P; ++p) {
          const Half card = next_card[p];
          next_card[p] = draw(p);
          Half(&hand)[4] = held[p];
          const Bytes spread = (Bytes)(low_bytes(card));
          const Half seen = (Half)((((Bytes)(hand[0]) == spread) |
                                    ((Bytes)(hand[1]) == spread)) |
                                   (((Bytes)(hand[2]) == spread) |
                                    ((Bytes)(hand[3]) == spread)));
          const Half accepted = (Half)(seen == 0);
          const Half added =
              (Half)((Bytes)(info[p]) +
                     lookup(info_table,
                            B::subs_bytes((Bytes)(card_index), (Bytes)(card))));
          const Half ends =
              (Half)(accepted & (Half)((SignedHalf)(added) >
                                       (SignedHalf)(B::lookup_low_nibble(
                                           ends_table, (Bytes)(added)))));
          const Half t = (added >> 5) & 7;
          const Bytes index = (Bytes)(low_bytes(t) | counter_index);
          tally[p] += ends & (Half)lookup(low_counters, index);
          high_tally[p] += ends & (Half)lookup(high_counters, index);
          // The card goes into the byte after the cards held, accepted or
          // not (see HeldCards::take).
          const Bytes cards_held = (Bytes)(high_bytes(info[p]));
          for (int w = 0; w < 4; ++w) {
            hand[w] = (Half)(B::blend_bytes(cards_held == (Bytes)(slots[w]),
                                            spread, (Bytes)(hand[w])) |
                             (Bytes)(ends));
          }
          info[p] = (Half)(B::blend_bytes(
              (Bytes)(ends), (Bytes)(fresh),
              B::blend_bytes((Bytes)(accepted), (Bytes)(added),
                             (Bytes)(info[p]))));
        }
      }
      for (int p = 0; p < P; ++p) {
        for (int h = 0; h < 2; ++h) {
          const int lane = group + (2 * p + h) * L;
          const V t = h == 0 ? B::widen_low(tally[p]) : B::widen_high(tally[p]);
          const V u = h == 0 ? B::widen_low(high_tally[p])
                             : B::widen_high(high_tally[p]);
          for (int c = 0; c < kTargetCounts; ++c) {
            const V counter = (c < 4 ? t : u) >> (4 * (c % 4)) & 15;
            B::store(lanes.ended[c] + lane,
                     B::load(lanes.ended[c] + lane) + counter);
          }
        }
      }
      done += steps;
    }

    const GeneratorJump jump = generator_jump(values);
    for (int p = 0; p < P; ++p) {
      for (int h = 0; h < 2; ++h) {
        const int lane = group + (2 * p + h) * L;
        const V before = B::load(lanes.state + lane);
        B::store(lanes.state + lane, before * jump.mul + jump.add);
        const V narrow =
            h == 0 ? B::widen_low(info[p]) : B::widen_high(info[p]);
        B::store(lanes.info + lane, widen_info<B, I>(narrow));
        for (int w = 0; w < 2; ++w) {
          const V lo = h == 0 ? B::widen_low(held[p][2 * w])
                              : B::widen_high(held[p][2 * w]);
          const V hi = h == 0 ? B::widen_low(held[p][2 * w + 1])
                              : B::widen_high(held[p][2 * w + 1]);
          B::store(lanes.mask[w] + lane, lo | hi << 16);
        }
      }
    }
  }
}

// Whether a unit deals so: it names the type that gives the operations
// (Pairs), itself or another.
template <class B, class = void>
struct HasHeldPairs : std::false_type {};
template <class B>
struct HasHeldPairs<B, std::void_t<typename B::Pairs>> : std::true_type {};

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_KERNEL_HELD_PAIRS_H_
