#ifndef HANDODDS_SIMULATION_LIMITS_H_
#define HANDODDS_SIMULATION_LIMITS_H_

#include <cstdint>

namespace handodds {

// The deck table has 200 slots, and an opening hand needs six distinct
// cards.
constexpr int32_t kMinDeckSize = 6;
constexpr int32_t kMaxDeckSize = 200;
// The extra-draw card sits in the slot after the last target card.
constexpr int32_t kMaxTargetCount = 199;

inline bool deck_size_allowed(int32_t deck_size) {
  return deck_size >= kMinDeckSize && deck_size <= kMaxDeckSize;
}

// The smallest target count a deck allows. A deck of 6, 7 or 8 cards with
// too few target cards could deal an opening hand that calls for the extra
// draw without nine distinct cards to deal it from. Requires
// deck_size_allowed(deck_size).
inline int32_t min_target_count(int32_t deck_size) {
  return deck_size < 9 ? deck_size - 5 : 0;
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

#endif  // HANDODDS_SIMULATION_LIMITS_H_
