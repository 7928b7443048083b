#ifndef HANDODDS_KERNEL_LANE_KERNEL_H_
#define HANDODDS_KERNEL_LANE_KERNEL_H_

// The lane dealer written once over a vector type. Each
// lane_dealer_<unit>.cpp includes it with its unit's operations
// (unit_<unit>.h) and is built for its own instructions; everything here has
// internal linkage, and it calls no inline function of another header, so
// that no copy built for wider instructions can stand in for another file's
// (the linker keeps one copy of an inline function, from any file). The
// test unit_objects_test.py holds every dealer's object to this.
//
// A vector type B provides: V (lanes of 32 bits), M (a lane mask),
// kLanes, load/store (unaligned), set1, add, sub, mul (low 32 bits), and_,
// xor_, srl_by (by a count below 32, the same in every lane, made once by
// count()), srli and slli (by a constant), bit (1 << n in each lane, n below
// 32), bit_or_zero (the same, but 0 where n is 32 or more), eq, lt, none (a &
// b == 0), some_where (m && a & b != 0), mand, select (m ? a : b), add_where
// (m ? a + b : a), add_bit_where (m ? a + (1 << n) : a, n below 32),
// ones_where (m ? ~0 : a), or_unless (m ? 0 : a | b), min (unsigned),
// spread_bytes (a * 0x01010101), no_byte_equal (for each lane, whether no
// byte of a or b equals c's, which holds one byte in all four), kSlotWrite,
// whether bytes are compared and blended cheaply, and kByteTables, whether
// it looks bytes up in a table of sixteen in one step.
// A unit with kSlotWrite also gives bytes_equal and select_bytes (a mask and
// a select by bytes), and its spread_bytes spreads a's lowest byte whatever
// the rest; one without gives or_where (m ? b | c : a), funnel_where (m ? hi
// << 8 | lo >> 24 : a) and kFunnelShift (whether funnel_where is one
// instruction). A unit with kByteTables gives a ByteTable of sixteen bytes
// with byte_table() and lookup_bytes (t[i] for each byte i of a lane, below
// 16), and spreads the lowest byte as kSlotWrite does; one without gives a
// table T of kTableWords words (repeating to sixteen) with table() and
// lookup (t[i % kTableWords]).

#include <cstdint>
#include <type_traits>

#include "kernel/held_bytes.h"
#include "kernel/lane_columns.h"
#include "kernel/lane_hands.h"
#include "random/generator_jump.h"
#include "rule/hand_state.h"

namespace handodds {
namespace {

// Whether an info word just added to ends the trial (see trial_ends), read
// from a table by the card count's low three bits: the sixth card ends it
// unless the extra-draw card is held with no target card, and of the counts
// 1 and 9 (the same three bits) the ninth, whose bit 3 is set. The lanes
// keep the info with the extra-draw bit flipped, so that "not held" is a set
// bit and a test of the info with the table entry tells the end.
constexpr uint32_t kEndsBySixth = kInfoExtraDraw | (7u << kInfoTargetShift);
constexpr uint32_t kEndsTable[16] = {0, 8, 0, 0, 0, 0, kEndsBySixth, 0,
                                     0, 8, 0, 0, 0, 0, kEndsBySixth, 0};

// A card's info and whether an info just added to ends the trial, read from
// tables: tables of words looked up by a lane's index (lookup), or with a
// unit that looks bytes up in a table of sixteen in one step (kByteTables),
// tables of bytes. A card's info is read by min(card, last entry), the cards
// past the extra-draw card sharing the last, while the deck has few target
// cards (fewer than the entries); with more it takes compares in the kernel.
template <class B, bool kBytes = B::kByteTables>
struct TrialTables;

template <class B>
struct TrialTables<B, false> {
  using V = typename B::V;
  static constexpr uint32_t kInfoEntries = B::kTableWords;
  typename B::T ends, infos;
  V last_entry;

  explicit TrialTables(const uint32_t (&card_infos)[16])
      : ends(B::table(kEndsTable)),
        infos(B::table(card_infos)),
        last_entry(B::set1(kInfoEntries - 1)) {}
  V card_info(V card) const {
    return B::lookup(infos, B::min(card, last_entry));
  }
  V ends_entry(V added) const { return B::lookup(ends, added); }
};

// A card's info adds one card and changes the top byte alone (the target
// cards and the extra-draw bit), so its table holds that byte. The end of a
// trial is read by the card count c (at most 9, in the lowest byte of the
// info): that byte of the entry from byte c of the table and the top byte
// from byte c + 6, both from the count spread over the word's bytes; the
// middle bytes of an info are empty, so theirs never matter. Of the entries
// that two counts share, byte 9 of the table holds the count 9's entry 8,
// which the count 3 reads for the top byte: bit 27 of an info, never set
// (bits 27 to 31 of an info are four times its target cards, read as the
// place of the trial's tally counter).
constexpr uint8_t ends_byte(int i) {
  uint32_t b = 0;
  for (int c = 0; c < 16; ++c) {
    if (c == i) b |= kEndsTable[c] & 0xFF;
    if (c <= 9 && c + 6 == i) b |= kEndsTable[c] >> 24;
  }
  return static_cast<uint8_t>(b);
}
static_assert((kEndsBySixth & 0x00FFFF00u) == 0 && (kEndsTable[1] >> 8) == 0,
              "an end's test is in the lowest and the top byte");

template <class B>
struct TrialTables<B, true> {
  using V = typename B::V;
  static constexpr uint32_t kInfoEntries = 16;
  typename B::ByteTable ends, infos;
  V last_entry, one, top_from_count;

  explicit TrialTables(const uint32_t (&card_infos)[16])
      : last_entry(B::set1(kInfoEntries - 1)),
        one(B::set1(kInfoCard)),
        top_from_count(B::set1(6u << 24)) {
    uint8_t ends_bytes[16], info_bytes[16];
    for (int i = 0; i < 16; ++i) {
      ends_bytes[i] = ends_byte(i);
      info_bytes[i] = static_cast<uint8_t>((card_infos[i] - kInfoCard) >> 24);
    }
    ends = B::byte_table(ends_bytes);
    infos = B::byte_table(info_bytes);
  }
  // The table's byte lands in the lowest byte; the shift drops the others.
  V card_info(V card) const {
    return B::add(
        B::template slli<24>(B::lookup_bytes(infos, B::min(card, last_entry))),
        one);
  }
  V ends_entry(V added) const {
    return B::lookup_bytes(ends,
                           B::add(B::spread_bytes(added), top_from_count));
  }
};

template <class B, class Hand, int R, bool kFewTargets>
void deal_group(const DeckRule& rule, const LaneColumns& lanes, int first,
                uint32_t values) {
  using V = typename B::V;
  using M = typename B::M;
  constexpr int L = B::kLanes;
  const V zero = B::set1(0), one = B::set1(1);
  // The lanes step twice the generator's state: the value's 15 bits are
  // then the top ones, taken by one shift. The state's top bit, lost so,
  // never reaches a value or the bits below it; the true state after the
  // values is the jump from the state before them.
  const V multiplier = B::set1(RandomSource::kMultiplier);
  const V increment = B::set1(2 * RandomSource::kIncrement);
  const V magic = B::set1(rule.divider.m);
  const typename B::Count shift = B::count(rule.divider.shift);
  const V deck_size = B::set1(rule.divider.n);
  const V targets = B::set1(rule.target_count);
  const V target_info = B::set1(kInfoTarget);
  // The extra-draw bit as the lanes keep it: set in a fresh info, taken away
  // by the extra-draw card.
  const V extra_info = B::set1(kInfoExtraDraw);
  const V minus_extra_info = B::set1(0u - kInfoExtraDraw);
  const V fifteen = B::set1(15);
  uint32_t card_infos[16];
  for (uint32_t c = 0; c < 16; ++c) {
    card_infos[c] = kInfoCard + (c < rule.target_count ? kInfoTarget : 0u) -
                    (c == rule.target_count ? kInfoExtraDraw : 0u);
  }
  const TrialTables<B> tables(card_infos);

  V state[R], info[R], counters[R];
  // Each register's card is drawn a step ahead, so that the generator and
  // the remainder of the next step overlap the hand's work of this one. The
  // draw past the last value is never used: the state is stored from a jump.
  V next_card[R];
  Hand hand[R];
  auto draw = [&](int r) {
    state[r] = B::add(B::mul(state[r], multiplier), increment);
    const V value = B::template srli<17>(state[r]);
    const V quotient = B::srl_by(B::mul(value, magic), shift);
    return B::sub(value, B::mul(quotient, deck_size));
  };
  for (int r = 0; r < R; ++r) {
    const int lane = first + r * L;
    const V before = B::load(lanes.state + lane);
    state[r] = B::add(before, before);
    info[r] = B::xor_(B::load(lanes.info + lane), extra_info);
    hand[r].load(lanes, lane);
    next_card[r] = draw(r);
  }

  uint32_t done = 0;
  while (done < values) {
    const uint32_t steps =
        values - done < kCounterSteps ? values - done : kCounterSteps;
    for (int r = 0; r < R; ++r) counters[r] = zero;
    for (uint32_t step = 0; step < steps; ++step) {
      for (int r = 0; r < R; ++r) {
        const V card = next_card[r];
        next_card[r] = draw(r);
        const M accepted = hand[r].absent(card);
        V added;
        if (kFewTargets) {
          added = B::add(info[r], tables.card_info(card));
        } else {
          added = B::add(info[r], one);
          added = B::add_where(B::lt(card, targets), added, target_info);
          added = B::add_where(B::eq(card, targets), added, minus_extra_info);
        }
        const M ends = B::some_where(accepted, tables.ends_entry(added), added);
        // Tally counter t sits at bits 4t..4t+3.
        counters[r] = B::add_bit_where(
            ends, counters[r], B::template srli<kInfoTargetShift - 2>(added));
        hand[r].take(card, accepted, ends, info[r]);
        info[r] =
            B::select(ends, extra_info, B::select(accepted, added, info[r]));
      }
    }
    for (int r = 0; r < R; ++r) {
      const int lane = first + r * L;
      for (int t = 0; t < kTargetCounts; ++t) {
        uint32_t* ended = lanes.ended[t] + lane;
        const V count = B::and_(
            B::srl_by(counters[r], B::count(static_cast<uint32_t>(4 * t))),
            fifteen);
        B::store(ended, B::add(B::load(ended), count));
      }
    }
    done += steps;
  }

  const GeneratorJump jump = generator_jump(values);
  for (int r = 0; r < R; ++r) {
    const int lane = first + r * L;
    const V before = B::load(lanes.state + lane);
    B::store(lanes.state + lane,
             B::add(B::mul(before, B::set1(jump.mul)), B::set1(jump.add)));
    B::store(lanes.info + lane, B::xor_(info[r], extra_info));
    hand[r].store(lanes, lane);
  }
}

template <class B, class Hand>
void deal_groups(const DeckRule& rule, const LaneColumns& lanes, int first,
                 int count, uint32_t values) {
  constexpr int R = kRegistersInterleaved;
  const bool few = rule.target_count + 1 < TrialTables<B>::kInfoEntries;
  for (int lane = first; lane < first + count; lane += B::kLanes * R) {
    if (few) {
      deal_group<B, Hand, R, true>(rule, lanes, lane, values);
    } else {
      deal_group<B, Hand, R, false>(rule, lanes, lane, values);
    }
  }
}

// Deals as the plan says (plan_deal() in lane_dealer.cpp); the plan gives
// narrow lanes of cards held only to a unit that has them.
template <class B>
void deal_lanes_with(const DealPlan& plan, const DeckRule& rule,
                     const LaneColumns& lanes, int first, int count,
                     uint32_t values) {
  switch (plan.layout) {
    case 1:
      return deal_groups<B, MaskHand<B, 1>>(rule, lanes, first, count, values);
    case 2:
      return deal_groups<B, MaskHand<B, 2>>(rule, lanes, first, count, values);
    case 3:
      return deal_groups<B, MaskHand<B, 3>>(rule, lanes, first, count, values);
    case 4:
      return deal_groups<B, MaskHand<B, 4>>(rule, lanes, first, count, values);
    case 5:
      return deal_groups<B, MaskHand<B, 5>>(rule, lanes, first, count, values);
    case 6:
      return deal_groups<B, MaskHand<B, 6>>(rule, lanes, first, count, values);
    case 7:
      return deal_groups<B, MaskHand<B, 7>>(rule, lanes, first, count, values);
    default:
      if constexpr (HasHeldBytes<B>::value) {
        if (plan.held == HeldWidth::k8) {
          return deal_held_bytes<typename B::Narrow>(rule, lanes, first, count,
                                                     values);
        }
      }
      return deal_groups<B, HeldCards<B>>(rule, lanes, first, count, values);
  }
}

// Whether unit B has the lanes a register and the 8-bit lanes of cards held
// that the list of units states of it (lane_unit_facts.h): each dealer file
// checks so at compile time.
template <class B>
constexpr bool unit_has(int lanes, bool held_bytes) {
  return B::kLanes == lanes && HasHeldBytes<B>::value == held_bytes;
}

}  // namespace
}  // namespace handodds

#endif  // HANDODDS_KERNEL_LANE_KERNEL_H_
