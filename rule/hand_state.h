#ifndef HANDODDS_RULE_HAND_STATE_H_
#define HANDODDS_RULE_HAND_STATE_H_

// A trial as a machine that takes exactly one value per step: the value is
// either a rejected draw, an accepted card, or the accepted card that ends
// the trial. Its whole state is the set of cards held (the count of cards,
// of target cards and whether the extra-draw card is held all follow from
// it), so two dealers that hold the same cards at the same point of the
// stream deal the same trials from there on.

#include <cstdint>

#include "random/generator_jump.h"
#include "rule/rule.h"

namespace handodds {

// Seen-card masks of 32 cards each cover the largest deck, 200 cards.
constexpr int kMaxMaskWords = 7;

// Fields of HandState::info, which a card's accepting adds its card_info()
// to: cards held at bits 0..3, the extra-draw card at bit 26 and the target
// cards held at bits 29..31, so that a shift alone gives four times the
// target count (the place of its tally counter in the lanes), and the
// opening hand that calls for the extra draw (extra-draw card, no target
// card) is the one whose top six bits read 1.
constexpr uint32_t kInfoCard = 1;
constexpr uint32_t kInfoCardsMask = 15;
constexpr int kInfoExtraDrawShift = 26;
constexpr uint32_t kInfoExtraDraw = 1u << kInfoExtraDrawShift;
constexpr uint32_t kInfoTarget = 1u << 29;
constexpr int kInfoTargetShift = 29;

// The deck as the dealer sees it: target cards at 0.., the extra-draw card
// at target_count (outside the deck when target_count >= deck_size).
struct DeckRule {
  DeckRule(int32_t deck_size, int32_t target_count)
      : divider(static_cast<uint32_t>(deck_size)),
        target_count(static_cast<uint32_t>(target_count)) {}

  uint32_t card_info(uint32_t card) const {
    return kInfoCard + (card < target_count ? kInfoTarget : 0u) +
           (card == target_count ? kInfoExtraDraw : 0u);
  }

  CardDivider divider;
  uint32_t target_count;
};

// Mask words a deck's cards need.
inline int mask_words_for(int32_t deck_size) { return (deck_size + 31) / 32; }

// How the lanes keep a hand: 1..kMaxMaskWords words of seen-card bits, or
// (kHeldCards) the cards held, one byte each (0xFF for none, or a copy of a
// card held) in two words, which serves any deck at the cost of two words.
constexpr int kHeldCards = kMaxMaskWords + 1;
constexpr uint32_t kNoCard = 0xFF;

// The hand of the trial in progress; all zero between trials.
struct HandState {
  uint32_t mask[kMaxMaskWords] = {};
  uint32_t info = 0;

  bool fresh() const { return info == 0; }
};

inline bool operator==(const HandState& a, const HandState& b) {
  if (a.info != b.info) return false;
  for (int w = 0; w < kMaxMaskWords; ++w) {
    if (a.mask[w] != b.mask[w]) return false;
  }
  return true;
}

// Whether the card whose info was just added ends the trial: the sixth card
// does, unless the opening hand holds the extra-draw card and no target
// card, and then the ninth does (its target cards may have come meanwhile).
inline bool trial_ends(uint32_t info) {
  const uint32_t cards = info & kInfoCardsMask;
  const bool extra_draw = (info >> kInfoExtraDrawShift) == 1;
  return cards == kHandSlots || (cards == kOpeningHandSize && !extra_draw);
}

// Trials ended, by the number of target cards they dealt (0..6).
constexpr int kTargetCounts = kMaxTargetsDealt + 1;
struct TrialCounts {
  int64_t ended[kTargetCounts] = {};

  int64_t trials() const {
    int64_t sum = 0;
    for (int64_t e : ended) sum += e;
    return sum;
  }
  TrialCounts& operator+=(const TrialCounts& o) {
    for (int i = 0; i < kTargetCounts; ++i) ended[i] += o.ended[i];
    return *this;
  }
  TrialCounts& operator-=(const TrialCounts& o) {
    for (int i = 0; i < kTargetCounts; ++i) ended[i] -= o.ended[i];
    return *this;
  }
};

// Deals the card of one value into `hand`; gives the target count of the
// trial it ends, or -1 when the trial goes on.
inline int deal_card(const DeckRule& rule, HandState& hand, uint32_t card) {
  const uint32_t word = card >> 5, bit = 1u << (card & 31);
  if (hand.mask[word] & bit) return -1;  // already held: rejected
  const uint32_t info = hand.info + rule.card_info(card);
  if (trial_ends(info)) {
    hand = HandState();
    return static_cast<int>(info >> kInfoTargetShift);
  }
  hand.mask[word] |= bit;
  hand.info = info;
  return -1;
}

// Deals from generator state `state` into `hand` until `values` values are
// dealt or `trials` trials have ended, whichever comes first, counting the
// trials that end; `state` and `hand` end after the last value. Gives the
// values dealt.
inline uint64_t deal_until(const DeckRule& rule, HandState& hand,
                           uint32_t& state, uint64_t values, int64_t trials,
                           TrialCounts& counts) {
  uint64_t dealt = 0;
  while (dealt < values && trials > 0) {
    state = next_state(state);
    ++dealt;
    const int ended = deal_card(rule, hand, rule.divider.card(value_of(state)));
    if (ended >= 0) {
      ++counts.ended[ended];
      --trials;
    }
  }
  return dealt;
}

// Deals `values` values into `hand`, counting the trials that end.
inline void deal_values(const DeckRule& rule, HandState& hand, uint32_t& state,
                        uint64_t values, TrialCounts& counts) {
  deal_until(rule, hand, state, values, INT64_MAX, counts);
}

// Deals from `hand` until `trials` trials have ended; gives the values taken.
inline uint64_t deal_trials(const DeckRule& rule, HandState& hand,
                            uint32_t& state, int64_t trials,
                            TrialCounts& counts) {
  return deal_until(rule, hand, state, UINT64_MAX, trials, counts);
}

}  // namespace handodds

#endif  // HANDODDS_RULE_HAND_STATE_H_
