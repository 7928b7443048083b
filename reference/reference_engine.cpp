#include "reference/reference_engine.h"

namespace handodds {
namespace {

// One trial: six distinct cards, then three more when the opening hand holds
// the extra-draw card and no target card. A drawn card already in the hand
// is thrown back and its slot drawn again with the next value. Written apart
// from run_trial on purpose, as a second, literal reading of the rules for
// the differential tests and the benchmark's yardstick.
int32_t reference_trial(const DeckTable& deck, int32_t deck_size,
                        RandomSource& rng) {
  HandTable hand;
  hand.fill(deck_size);
  int32_t targets = 0;
  bool extra_draw = false;
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (slot == kOpeningHandSize && !(targets == 0 && extra_draw)) break;
    const int searched =
        slot < kOpeningHandSize ? kOpeningHandSize : kHandSlots;
    for (;;) {
      const int32_t idx = rng.next() % deck_size;
      bool held = false;
      for (int i = 0; i < searched; ++i) {
        if (hand[i] == idx) held = true;
      }
      if (held) continue;
      hand[slot] = idx;
      if (deck[idx] == kTargetCard) ++targets;
      if (slot < kOpeningHandSize && deck[idx] == kExtraDrawCard) {
        extra_draw = true;
      }
      break;
    }
  }
  return targets;
}

// A batch dealt one trial after another with `trial`, as the rules read.
using TrialFunction = int32_t (*)(const DeckTable&, int32_t, RandomSource&);
template <TrialFunction trial>
BatchTallies one_trial_at_a_time(int32_t deck_size, int32_t target_count,
                                 int32_t trial_count, RandomSource& rng) {
  DeckTable deck;
  build_deck(deck_size, target_count, deck);
  std::array<int32_t, kMaxTargetsDealt> exactly{};
  for (int32_t t = 0; t < trial_count; ++t) {
    const int32_t c = trial(deck, deck_size, rng);
    if (c >= 1 && c <= kMaxTargetsDealt) ++exactly[c - 1];
  }
  return tallies_from_counts(trial_count, exactly);
}

}  // namespace

BatchTallies reference_run_batch(int32_t deck_size, int32_t target_count,
                                 int32_t trial_count, RandomSource& rng) {
  return one_trial_at_a_time<reference_trial>(deck_size, target_count,
                                              trial_count, rng);
}

BatchTallies straightforward_run_batch(int32_t deck_size, int32_t target_count,
                                       int32_t trial_count, RandomSource& rng) {
  return one_trial_at_a_time<run_trial>(deck_size, target_count, trial_count,
                                        rng);
}

}  // namespace handodds
