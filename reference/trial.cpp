/*
 * Lays out the deck and deals through the header's template, so generated and scripted trials run
 * the same code.
 */
#include "reference/trial.h"

namespace handodds {

void build_deck(int32_t deck_size, int32_t target_count, DeckTable& deck) {
  for (int32_t i = 0; i < target_count; ++i) deck[i] = kTargetCard;
  // Written even when target_count reaches deck_size; no drawn index then reaches it.
  deck[target_count] = kExtraDrawCard;
  for (int32_t i = target_count + 1; i < deck_size; ++i) deck[i] = kOtherCard;
}

int32_t run_trial(const DeckTable& deck, int32_t deck_size, RandomSource& rng) {
  return run_trial_from(deck, deck_size, rng);
}

}  // namespace handodds
