#include "simulation/trial_engine.h"

#include "simulation/fast_engine.h"

namespace handodds {

void build_deck(int32_t deck_size, int32_t target_count, DeckTable& deck) {
  for (int32_t i = 0; i < target_count; ++i) deck[i] = kTargetCard;
  deck[target_count] = kExtraDrawCard;
  for (int32_t i = target_count + 1; i < deck_size; ++i) deck[i] = kOtherCard;
}

int32_t run_trial(const DeckTable& deck, int32_t deck_size, RandomSource& rng) {
  return run_trial_from(deck, deck_size, rng);
}

// The trials themselves are dealt by the fast engine, which gives the very
// tallies and generator state of dealing them one by one with run_trial.
BatchTallies run_batch(int32_t deck_size, int32_t target_count,
                       int32_t trial_count, RandomSource& rng) {
  static const EngineOptions options = default_engine_options();
  return run_batch_with(deck_size, target_count, trial_count, rng, options);
}

}  // namespace handodds
