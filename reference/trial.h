#ifndef HANDODDS_REFERENCE_TRIAL_H_
#define HANDODDS_REFERENCE_TRIAL_H_

#include <array>
#include <cstdint>

#include "random/random_source.h"
#include "rule/rule.h"

namespace handodds {

// Card code per deck position: targets first, then the extra-draw card,
// then other cards.
using DeckTable = std::array<int32_t, kDeckSlots>;
// Card index per hand slot: 0..5 opening hand, 6..8 the extra draw.
using HandTable = std::array<int32_t, kHandSlots>;

// Lays out `target_count` target cards at 0.., the extra-draw card at
// `target_count` and other cards up to `deck_size` - 1.
// Requires 0 <= target_count <= 199 and deck_size <= 200.
void build_deck(int32_t deck_size, int32_t target_count, DeckTable& deck);

// Deals one trial and returns how many target cards it dealt (0..6).
// Takes exactly one value from `rng` for every draw, rejected or not.
// Requires a deck within the limits of batch_parameters_valid().
int32_t run_trial(const DeckTable& deck, int32_t deck_size, RandomSource& rng);

// The same trial over any source of values 0..32767 with a next() member,
// so that a trial can be dealt from a scripted stream.
template <typename Source>
int32_t run_trial_from(const DeckTable& deck, int32_t deck_size,
                       Source& source) {
  HandTable hand;
  hand.fill(deck_size);
  int32_t targets = 0;
  bool extra_draw = false;
  // Draws until a card not among the first `searched` hand slots comes up
  // and puts it into `slot`.
  auto draw = [&](int slot, int searched, bool opening) {
    for (;;) {
      const int32_t idx = source.next() % deck_size;
      bool held = false;
      for (int i = 0; i < searched; ++i) held |= hand[i] == idx;
      if (held) continue;
      hand[slot] = idx;
      if (deck[idx] == kTargetCard) ++targets;
      if (opening && deck[idx] == kExtraDrawCard) extra_draw = true;
      return;
    }
  };
  for (int s = 0; s < kOpeningHandSize; ++s) draw(s, kOpeningHandSize, true);
  if (targets == 0 && extra_draw) {
    for (int s = kOpeningHandSize; s < kHandSlots; ++s)
      draw(s, kHandSlots, false);
  }
  return targets;
}

}  // namespace handodds

#endif  // HANDODDS_REFERENCE_TRIAL_H_
