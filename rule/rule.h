#ifndef HANDODDS_RULE_RULE_H_
#define HANDODDS_RULE_RULE_H_

// The rule of the game in numbers: the deck's limits, the hands' sizes and
// the card codes. Every part of the program (the trial, the lanes, the exact
// odds, the dialogue) takes them from here.

#include <cstdint>

namespace handodds {

// Card codes: the character of each card's mark.
constexpr int32_t kTargetCard = 111;    // 'o'
constexpr int32_t kExtraDrawCard = 42;  // '*'
constexpr int32_t kOtherCard = 120;     // 'x'

// An opening hand of six cards; an opening hand that holds the extra-draw
// card and no target card draws three more.
constexpr int kOpeningHandSize = 6;
constexpr int kExtraDrawSize = 3;
constexpr int kHandSlots = kOpeningHandSize + kExtraDrawSize;
// The most target cards a trial can deal: a whole opening hand.
constexpr int kMaxTargetsDealt = kOpeningHandSize;

// The deck table has 200 slots, and an opening hand needs six distinct
// cards.
constexpr int kDeckSlots = 200;
constexpr int32_t kMinDeckSize = kOpeningHandSize;
constexpr int32_t kMaxDeckSize = kDeckSlots;
// The extra-draw card sits in the slot after the last target card.
constexpr int32_t kMaxTargetCount = kDeckSlots - 1;

inline bool deck_size_allowed(int32_t deck_size) {
  return deck_size >= kMinDeckSize && deck_size <= kMaxDeckSize;
}

// The smallest target count a deck allows. A deck of 6, 7 or 8 cards with
// too few target cards could deal an opening hand that calls for the extra
// draw (the extra-draw card and five other cards) without nine distinct
// cards to deal it from. Requires deck_size_allowed(deck_size).
inline int32_t min_target_count(int32_t deck_size) {
  return deck_size < kHandSlots ? deck_size - (kOpeningHandSize - 1) : 0;
}

inline bool target_count_allowed(int32_t deck_size, int32_t target_count) {
  return target_count >= min_target_count(deck_size) &&
         target_count <= kMaxTargetCount;
}

// A batch is defined for these; any trial count is (0 or less runs none).
inline bool batch_parameters_valid(int32_t deck_size, int32_t target_count) {
  return deck_size_allowed(deck_size) &&
         target_count_allowed(deck_size, target_count);
}

}  // namespace handodds

#endif  // HANDODDS_RULE_RULE_H_
