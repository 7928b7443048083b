#include "lanes/serial_dealer.h"

#include <algorithm>

namespace handodds {
namespace {

// What a card adds to its trial's tally word: 1 for a target card in the
// low byte, kExtraDrawOnly for the extra-draw card, so that the opening hand
// calls for the extra draw exactly when the word reads kExtraDrawOnly.
constexpr uint32_t kExtraDrawOnly = 1u << 8;

// The cards of a trial held, as one 64-bit mask, for decks of up to 64
// cards, where it stays in a register.
class HeldMask {
 public:
  void start_trial() { mask_ = 0; }
  // Holds the card; false when it is held already.
  bool take(uint32_t card) {
    const uint64_t bit = uint64_t{1} << card;
    if (mask_ & bit) return false;
    mask_ |= bit;
    return true;
  }

 private:
  uint64_t mask_ = 0;
};

// The cards of a trial held, for any deck: each card marked with the number
// of the trial that holds it, so that a new trial clears nothing.
class HeldMarks {
 public:
  void start_trial() {
    if (++trial_ == 0) {
      std::fill(seen_, seen_ + kDeckSlots, 0u);
      trial_ = 1;
    }
  }
  bool take(uint32_t card) {
    if (seen_[card] == trial_) return false;
    seen_[card] = trial_;
    return true;
  }

 private:
  uint32_t seen_[kDeckSlots] = {};
  uint32_t trial_ = 0;
};

// Deals whole trials in plain code, a trial at a time as the rules read,
// where the lanes' machine deals a value at a time: the only branches that
// follow the stream are a card drawn again (for each value) and the extra
// draw (for each trial).
class SerialDealer {
 public:
  explicit SerialDealer(const DeckRule& rule) : rule_(rule) {
    for (uint32_t card = 0; card < kDeckSlots; ++card) {
      adds_[card] = (card < rule.target_count ? 1u : 0u) +
                    (card == rule.target_count ? kExtraDrawOnly : 0u);
    }
  }

  // Deals from a fresh hand as deal_serially() does. Without kBounded,
  // `values` is not looked at: the trials end first.
  template <bool kBounded, class Held>
  uint64_t deal(HandState& hand, uint32_t& state, uint64_t values,
                int64_t trials, TrialCounts& counts) {
    const CardDivider divider = rule_.divider;
    Held held_cards;
    uint32_t s = state;
    uint64_t left = values;
    int64_t ended[kTargetCounts] = {};
    uint32_t held[kHandSlots];
    int slot = 0;
    uint32_t tally = 0;
    // Draws until a card not held comes up and holds it; false when the
    // values run out first.
    auto draw = [&] {
      for (;;) {
        if (kBounded && left == 0) return false;
        --left;
        s = next_state(s);
        const uint32_t card = divider.card(value_of(s));
        if (held_cards.take(card)) {
          held[slot++] = card;
          tally += adds_[card];
          return true;
        }
      }
    };
    // The hand's draws written out one by one, so that each has a branch
    // of its own to predict: the first card is never drawn again, the sixth
    // often.
    bool cut = false;  // the values ran out within a trial
    for (int64_t t = 0; t < trials; ++t) {
      held_cards.start_trial();
      slot = 0;
      tally = 0;
#pragma GCC unroll 6
      for (int i = 0; i < kOpeningHandSize && !cut; ++i) cut = !draw();
      if (tally == kExtraDrawOnly) {
#pragma GCC unroll 3
        for (int i = 0; i < kExtraDrawSize && !cut; ++i) cut = !draw();
      }
      if (cut) break;
      ++ended[tally & 0xFF];
    }
    hand = HandState();
    if (cut) {
      for (int i = 0; i < slot; ++i) {
        hand.mask[held[i] / 32] |= 1u << (held[i] % 32);
        hand.info += rule_.card_info(held[i]);
      }
    }
    for (int i = 0; i < kTargetCounts; ++i) counts.ended[i] += ended[i];
    state = s;
    return values - left;
  }

  template <bool kBounded>
  uint64_t deal(HandState& hand, uint32_t& state, uint64_t values,
                int64_t trials, TrialCounts& counts) {
    if (rule_.divider.n <= 64) {
      return deal<kBounded, HeldMask>(hand, state, values, trials, counts);
    }
    return deal<kBounded, HeldMarks>(hand, state, values, trials, counts);
  }

 private:
  const DeckRule& rule_;
  uint32_t adds_[kDeckSlots];
};

}  // namespace

uint64_t deal_serially(const DeckRule& rule, HandState& hand, uint32_t& state,
                       uint64_t values, int64_t trials, TrialCounts& counts) {
  if (values == 0 || trials <= 0) return 0;
  // No batch comes near 2^64 values: one dealt to its last trial need not
  // count them down.
  const bool to_the_last_trial = values == UINT64_MAX;
  // A trial in progress is dealt to its end one value at a time.
  uint64_t dealt = 0;
  if (!hand.fresh()) {
    const int64_t before = counts.trials();
    dealt = deal_until(rule, hand, state, values, 1, counts);
    if (!hand.fresh()) return dealt;
    trials -= counts.trials() - before;
    if (trials == 0 || dealt == values) return dealt;
  }
  SerialDealer dealer(rule);
  if (to_the_last_trial) {
    return dealt + dealer.deal<false>(hand, state, values, trials, counts);
  }
  return dealt + dealer.deal<true>(hand, state, values - dealt, trials, counts);
}

}  // namespace handodds
