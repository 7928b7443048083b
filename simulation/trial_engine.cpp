#include "simulation/trial_engine.h"

namespace handodds {

void build_deck(int32_t deck_size, int32_t target_count, DeckTable& deck) {
  for (int32_t i = 0; i < target_count; ++i) deck[i] = kTargetCard;
  deck[target_count] = kExtraDrawCard;
  for (int32_t i = target_count + 1; i < deck_size; ++i) deck[i] = kOtherCard;
}

int32_t run_trial(const DeckTable& deck, int32_t deck_size, RandomSource& rng) {
  return run_trial_from(deck, deck_size, rng);
}

BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng) {
  DeckTable deck;
  build_deck(deck_size, target_count, deck);
  BatchTallies tallies;
  tallies.trial_count = trial_count;
  for (int32_t t = 0; t < trial_count; ++t) {
    const int32_t c = run_trial(deck, deck_size, rng);
    if (c > 0) ++tallies.at_least_one;
    if (c >= 1 && c <= 6) ++tallies.exactly[c - 1];
  }
  return tallies;
}

}  // namespace handodds
