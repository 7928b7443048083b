#ifndef HANDODDS_LANES_UNIT_AVX2_H_
#define HANDODDS_LANES_UNIT_AVX2_H_

// The AVX2 vector operations for lane_kernel.h: eight lanes a register.
// Only lane_dealer_avx2.cpp, built with AVX2, includes it; like the kernel,
// everything here has internal linkage.

#if !defined(__AVX2__)
#error "unit_avx2.h needs a file built with AVX2"
#endif

#include <immintrin.h>

#include <cstdint>

#include "lanes/lane_dealer.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

struct Avx2Lanes {
  using V = __m256i;
  using M = __m256i;  // all ones in a lane that is set
  static constexpr int kLanes = 8;

  static V load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void store(uint32_t* p, V a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
  }
  static V set1(uint32_t a) { return _mm256_set1_epi32(static_cast<int>(a)); }
  // m ? b : a. GCC 12 turns the blend intrinsic into "each byte of m below
  // zero ? b : a" and builds that condition with one compare more a step.
  static V blend(V a, V b, M m) {
    V r;
    __asm__("vpblendvb %3, %2, %1, %0" : "=x"(r) : "x"(a), "x"(b), "x"(m));
    return r;
  }
  static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V mul(V a, V b) { return _mm256_mullo_epi32(a, b); }
  // The held cards take a card by a byte blend, which needs no shift.
  static constexpr bool kSlotWrite = true;
  static M bytes_equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V select_bytes(M m, V a, V b) { return blend(b, a, m); }
  // The lowest byte of a in each byte of its lane: one byte shuffle.
  static V spread_bytes(V a) {
    const V lowest =
        _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0,
                         0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm256_shuffle_epi8(a, lowest);
  }
  static M no_byte_equal(V a, V b, V c) {
    const V equal =
        _mm256_or_si256(_mm256_cmpeq_epi8(a, c), _mm256_cmpeq_epi8(b, c));
    return _mm256_cmpeq_epi32(equal, _mm256_setzero_si256());
  }
  static V and_(V a, V b) { return _mm256_and_si256(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
  static V min(V a, V b) { return _mm256_min_epu32(a, b); }
  using Count = V;
  static Count count(uint32_t n) { return set1(n); }
  static V srl_by(V a, Count n) { return _mm256_srlv_epi32(a, n); }
  static V bit(V n) { return _mm256_sllv_epi32(set1(1), n); }
  static V bit_or_zero(V n) { return bit(n); }
  static M eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  // Every value compared is below 2^31, so the signed compare serves.
  static M lt(V a, V b) { return _mm256_cmpgt_epi32(b, a); }
  template <int n>
  static V srli(V a) {
    return _mm256_srli_epi32(a, n);
  }
  template <int n>
  static V slli(V a) {
    return _mm256_slli_epi32(a, n);
  }
  static M none(V a, V b) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(a, b), _mm256_setzero_si256());
  }
  static M some_where(M m, V a, V b) {
    return _mm256_andnot_si256(none(a, b), m);
  }
  static M mand(M a, M b) { return _mm256_and_si256(a, b); }
  static V select(M m, V a, V b) { return blend(b, a, m); }
  static V add_where(M m, V a, V b) {
    return _mm256_add_epi32(a, _mm256_and_si256(b, m));
  }
  // A set lane is all ones, -1, and a - (-1 << n) is a + (1 << n).
  static V add_bit_where(M m, V a, V n) {
    return _mm256_sub_epi32(a, _mm256_sllv_epi32(m, n));
  }
  static V ones_where(M m, V a) { return _mm256_or_si256(a, m); }
  static V or_unless(M m, V a, V b) {
    return _mm256_andnot_si256(m, _mm256_or_si256(a, b));
  }
  // A lookup reads the index's low three bits: eight words a table.
  static constexpr bool kByteTables = false;
  static constexpr uint32_t kTableWords = 8;
  using T = V;
  static T table(const uint32_t* t) { return load(t); }
  static V lookup(T t, V i) { return _mm256_permutevar8x32_epi32(t, i); }

  // Decks with at most one target card, in the cards-held layout, are dealt
  // by the paired dealer below instead of the kernel.
  static bool deals_held_pairs(const DeckRule& rule) {
    return rule.target_count <= kAvx2PairsMostTargets;
  }
  static void deal_held_pairs(const DeckRule& rule, const LaneColumns& lanes,
                              int first, int count, uint32_t values);
  template <bool kTargets>
  static void deal_pairs(const DeckRule& rule, const LaneColumns& lanes,
                         int first, int count, uint32_t values);
};

// The cards held dealt two registers at a time. Four registers' generator
// states, cards, info, tallies and cards held are more values than AVX2's
// sixteen registers hold, and a card, an info and a tally need far fewer
// than 32 bits. So two registers' lanes (A and B) share registers of 16-bit
// lanes for all but the generator, in the order a 32-to-16-bit pack gives:
// A's lanes 0-3, B's 0-3, A's 4-7, B's 4-7. A lane's eight cards held lie
// two to a 16-bit lane in four registers, each compared with the card at
// once; the columns keep them as HeldCards does, and the info as the kernel
// does, converted as a call starts and ends.
//
// A 16-bit info keeps the card count in its high byte (the slot the card
// goes to), and in its low byte a marker 0x0B, the extra-draw bit flipped at
// bit 4 (set while the card is not held) and the target count at bits 5-6.
// With the count in the high byte, a byte lookup by the count gives the
// info below which the trial goes on (the sixth card ends it when the low
// byte is more than the marker alone, the ninth always), and one signed
// compare tells the end. The tally of a trial is 1 + 32 * target count,
// the low byte masked by 0x21, so a deck may have one target card at most.
struct Avx2HeldPairs {
  using V = __m256i;
  static constexpr uint32_t kMarker = 0x0B;
  static constexpr uint32_t kNotExtra = 0x10;  // the extra-draw card not held
  static constexpr uint32_t kTarget = 0x20;
  static constexpr uint32_t kFresh = kMarker | kNotExtra;
  // Steps between adding the tallies to the columns: a lane ends at most
  // one trial per six values, 15 here, so a tally stays below 32 * 16.
  static constexpr uint32_t kTallySteps = 90;

  // The 32-bit info of one register, in 32-bit lanes, to the 16-bit one.
  static V narrow_info(V info) {
    const V cards = _mm256_and_si256(info, _mm256_set1_epi32(kInfoCardsMask));
    const V not_extra =
        _mm256_andnot_si256(_mm256_srli_epi32(info, kInfoExtraDrawShift - 4),
                            _mm256_set1_epi32(kNotExtra));
    const V targets =
        _mm256_slli_epi32(_mm256_srli_epi32(info, kInfoTargetShift), 5);
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(cards, 8), not_extra),
        _mm256_or_si256(targets, _mm256_set1_epi32(kMarker)));
  }
  // And back, from a 16-bit info widened to 32-bit lanes.
  static V widen_info(V narrow) {
    const V cards = _mm256_srli_epi32(narrow, 8);
    const V extra = _mm256_slli_epi32(
        _mm256_andnot_si256(narrow, _mm256_set1_epi32(kNotExtra)),
        kInfoExtraDrawShift - 4);
    const V targets = _mm256_slli_epi32(
        _mm256_and_si256(_mm256_srli_epi32(narrow, 5), _mm256_set1_epi32(3)),
        kInfoTargetShift);
    return _mm256_or_si256(_mm256_or_si256(cards, extra), targets);
  }
  static V blend(V a, V b, V m) { return Avx2Lanes::blend(a, b, m); }
  static V bytes(const uint8_t (&b)[16]) {
    const V half = _mm256_castsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    return _mm256_permute2x128_si256(half, half, 0);
  }
};

inline void Avx2Lanes::deal_held_pairs(const DeckRule& rule,
                                       const LaneColumns& lanes, int first,
                                       int count, uint32_t values) {
  if (rule.target_count == 0) {
    deal_pairs<false>(rule, lanes, first, count, values);
  } else {
    deal_pairs<true>(rule, lanes, first, count, values);
  }
}

// kTargets: whether the deck has a target card, whose trials need a tally
// of their own.
template <bool kTargets>
void Avx2Lanes::deal_pairs(const DeckRule& rule, const LaneColumns& lanes,
                           int first, int count, uint32_t values) {
  using H = Avx2HeldPairs;
  constexpr int P = 2;  // pairs of registers dealt in turn
  const V zero = _mm256_setzero_si256();
  const V multiplier = set1(RandomSource::kMultiplier);
  const V increment = set1(2 * RandomSource::kIncrement);
  // floor(v / n) = (v * m) >> shift, with m below 2^16 and shift at least
  // 16 for every deck: a 16-bit high multiply, then a shift.
  const V magic = _mm256_set1_epi16(static_cast<int16_t>(rule.divider.m));
  const __m128i shift =
      _mm_cvtsi32_si128(static_cast<int>(rule.divider.shift - 16));
  const V deck_size = _mm256_set1_epi16(static_cast<int16_t>(rule.divider.n));
  // A card's info by a byte lookup: the low byte's index is card + 0x80 -
  // (k + 1), saturated, so the target cards and the extra-draw card read
  // entries 16 - (k + 1) to 15, any other card nothing; the high byte's
  // index is 0, whose entry adds the card to the count.
  const uint32_t k = rule.target_count;
  const V card_index = _mm256_set1_epi16(static_cast<int16_t>(0x80 - (k + 1)));
  uint8_t card_infos[16] = {1};
  for (uint32_t c = 0; c <= k; ++c) {
    card_infos[16 - (k + 1) + c] =
        static_cast<uint8_t>(c < k ? H::kTarget : 0x100 - H::kNotExtra);
  }
  const V info_table = H::bytes(card_infos);
  // By the count in the high byte, the info a trial may reach without
  // ending; by the marker in the low byte, the marker.
  uint8_t goes_on[16];
  for (uint8_t& g : goes_on) g = 0x7F;
  goes_on[6] = 6;
  goes_on[9] = 8;
  goes_on[H::kMarker] = H::kMarker;
  const V ends_table = H::bytes(goes_on);
  const V tally_bits = _mm256_set1_epi16(1 | H::kTarget);
  const V fresh = _mm256_set1_epi16(H::kFresh);
  // The low byte of each 16-bit lane in both its bytes: the card; and the
  // high byte: the count.
  const uint8_t low_bytes[16] = {0, 0, 2,  2,  4,  4,  6,  6,
                                 8, 8, 10, 10, 12, 12, 14, 14};
  const uint8_t high_bytes[16] = {1, 1, 3,  3,  5,  5,  7,  7,
                                  9, 9, 11, 11, 13, 13, 15, 15};
  const V spread_card = H::bytes(low_bytes);
  const V spread_count = H::bytes(high_bytes);
  V slots[4];
  for (int w = 0; w < 4; ++w) {
    slots[w] =
        _mm256_set1_epi16(static_cast<int16_t>((2 * w + 1) << 8 | 2 * w));
  }
  const V low_half = set1(0xFFFF);

  for (int group = first; group < first + count; group += 2 * P * kLanes) {
    // held[p][w]: cards 2w and 2w + 1 of each of the pair's lanes.
    V state[2 * P], held[P][4];
    V info[P], tally[P], next_card[P];
    // As in the kernel, the lanes step twice the generator's state, and each
    // pair's card is drawn a step ahead.
    auto draw = [&](int p) {
      V& a = state[2 * p];
      V& b = state[2 * p + 1];
      a = add(mul(a, multiplier), increment);
      b = add(mul(b, multiplier), increment);
      const V value = _mm256_packus_epi32(_mm256_srli_epi32(a, 17),
                                          _mm256_srli_epi32(b, 17));
      const V quotient =
          _mm256_srl_epi16(_mm256_mulhi_epu16(value, magic), shift);
      return _mm256_sub_epi16(value, _mm256_mullo_epi16(quotient, deck_size));
    };
    for (int p = 0; p < P; ++p) {
      const int a = group + 2 * p * kLanes, b = a + kLanes;
      for (int h = 0; h < 2; ++h) {
        const V before = load(lanes.state + a + h * kLanes);
        state[2 * p + h] = add(before, before);
      }
      info[p] = _mm256_packus_epi32(H::narrow_info(load(lanes.info + a)),
                                    H::narrow_info(load(lanes.info + b)));
      for (int w = 0; w < 2; ++w) {
        const V a_word = load(lanes.mask[w] + a);
        const V b_word = load(lanes.mask[w] + b);
        held[p][2 * w] =
            _mm256_packus_epi32(_mm256_and_si256(a_word, low_half),
                                _mm256_and_si256(b_word, low_half));
        held[p][2 * w + 1] = _mm256_packus_epi32(_mm256_srli_epi32(a_word, 16),
                                                 _mm256_srli_epi32(b_word, 16));
      }
      next_card[p] = draw(p);
    }

    uint32_t done = 0;
    while (done < values) {
      const uint32_t steps =
          values - done < H::kTallySteps ? values - done : H::kTallySteps;
      for (int p = 0; p < P; ++p) tally[p] = zero;
      for (uint32_t step = 0; step < steps; ++step) {
        for (int p = 0; p < P; ++p) {
          const V card = next_card[p];
          next_card[p] = draw(p);
          V(&hand)[4] = held[p];
          const V spread = _mm256_shuffle_epi8(card, spread_card);
          const V seen = _mm256_or_si256(
              _mm256_or_si256(_mm256_cmpeq_epi8(hand[0], spread),
                              _mm256_cmpeq_epi8(hand[1], spread)),
              _mm256_or_si256(_mm256_cmpeq_epi8(hand[2], spread),
                              _mm256_cmpeq_epi8(hand[3], spread)));
          const V accepted = _mm256_cmpeq_epi16(seen, zero);
          const V added = _mm256_add_epi8(
              info[p], _mm256_shuffle_epi8(info_table,
                                           _mm256_adds_epu8(card, card_index)));
          const V ends = _mm256_and_si256(
              accepted, _mm256_cmpgt_epi16(
                            added, _mm256_shuffle_epi8(ends_table, added)));
          if (kTargets) {
            tally[p] = _mm256_add_epi16(
                tally[p],
                _mm256_and_si256(_mm256_and_si256(ends, added), tally_bits));
          } else {
            tally[p] = _mm256_sub_epi16(tally[p], ends);
          }
          // The card goes into the byte after the cards held, accepted or
          // not (see HeldCards::take).
          const V cards_held = _mm256_shuffle_epi8(info[p], spread_count);
          for (int w = 0; w < 4; ++w) {
            hand[w] = _mm256_or_si256(
                blend(hand[w], spread, _mm256_cmpeq_epi8(cards_held, slots[w])),
                ends);
          }
          info[p] = blend(blend(info[p], added, accepted), fresh, ends);
        }
      }
      for (int p = 0; p < P; ++p) {
        for (int h = 0; h < 2; ++h) {
          const int lane = group + (2 * p + h) * kLanes;
          const V t = h == 0 ? _mm256_unpacklo_epi16(tally[p], zero)
                             : _mm256_unpackhi_epi16(tally[p], zero);
          const V with_target = _mm256_srli_epi32(t, 5);
          const V without =
              _mm256_sub_epi32(_mm256_and_si256(t, set1(31)), with_target);
          store(lanes.ended[0] + lane,
                add(load(lanes.ended[0] + lane), without));
          store(lanes.ended[1] + lane,
                add(load(lanes.ended[1] + lane), with_target));
        }
      }
      done += steps;
    }

    const GeneratorJump jump = generator_jump(values);
    for (int p = 0; p < P; ++p) {
      for (int h = 0; h < 2; ++h) {
        const int lane = group + (2 * p + h) * kLanes;
        const V before = load(lanes.state + lane);
        store(lanes.state + lane,
              add(mul(before, set1(jump.mul)), set1(jump.add)));
        const V narrow = h == 0 ? _mm256_unpacklo_epi16(info[p], zero)
                                : _mm256_unpackhi_epi16(info[p], zero);
        store(lanes.info + lane, H::widen_info(narrow));
        for (int w = 0; w < 2; ++w) {
          const V lo = held[p][2 * w], hi = held[p][2 * w + 1];
          store(lanes.mask[w] + lane, h == 0 ? _mm256_unpacklo_epi16(lo, hi)
                                             : _mm256_unpackhi_epi16(lo, hi));
        }
      }
    }
  }
}

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_LANES_UNIT_AVX2_H_
