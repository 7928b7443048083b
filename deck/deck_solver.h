#ifndef HANDODDS_DECK_DECK_SOLVER_H_
#define HANDODDS_DECK_DECK_SOLVER_H_

// The exact odds of a deck description, counted over every order of a
// fairly shuffled deck. An opening is dealt card by card: the opening hand
// (with its mulligan, each round a fresh deal of the whole deck), the
// prizes, then while some kind of draw or search card can be played (the
// first in the description's order that is held and not yet played, may
// still be played, and is triggered), its cards, and for each turn its card
// and the cards played again. The counting follows the deck card by card
// through states that keep only what the rules and the question tell
// apart; see docs/design.md.

#include <cstdint>
#include <vector>

#include "deck/deck_description.h"
#include "deck/exact_fraction.h"

namespace handodds {

struct DeckOdds {
  ExactFraction question;            // any want line holds
  std::vector<ExactFraction> wants;  // each want line on its own
  // For each group, the odds of holding exactly 0, 1, 2, ... of it at the
  // end, up to the largest count that can be held.
  std::vector<std::vector<ExactFraction>> held;
  // The same for each role: its members' cards held together.
  std::vector<std::vector<ExactFraction>> role_held;
  // With a prize line, each group's odds of exactly 0, 1, 2, ... prized.
  std::vector<std::vector<ExactFraction>> prized;
  // With a turn line, the question's odds at the end of turns 1..T (the
  // last is `question`).
  std::vector<ExactFraction> turns;
  // A London mulligan: the odds of keeping after exactly 0, 1, 2, ...
  // mulligans, and of keeping a hand that meets a keep line.
  std::vector<ExactFraction> kept_after;
  ExactFraction keep_met;
  // A redraw: the odds that the first hand is shuffled back, and the mean
  // number of redraws q/(1-q); the other figures are those of a kept hand.
  ExactFraction shuffled_back;
  ExactFraction mean_redraws;
};

enum class DeckDetail {
  kFull,          // the question, every want line and every group's counts
  kQuestionOnly,  // the question alone (DeckOdds::wants and held empty)
};

// The budget of the counting, in states: a state counted in integers of up
// to 512 bits costs one, of 1024 bits two, of 1408 bits three, and every
// judgement of the want or keep lines on a state 1/512 of a state for each
// count it sums and each condition. The counting is refused beyond it (at
// once where the passes still to come would clearly exceed it), which keeps
// every answer and every refusal within about a second; see the
// benchmarks.
inline constexpr int64_t kDeckMaxStates = 1000000;

struct DeckSolving {
  bool ok = false;
  DeckOdds odds;        // when ok
  DeckRefusal refusal;  // when not: kTooComplex, or kKeepNeverMet
  int64_t states = 0;   // the budget spent, for a caller's own budget
};

// Requires a description read_deck_description() accepts (or one built to
// the same rules). The counts are kept in the narrowest of 128, 256, 512,
// 1024 and 1408 bits that holds them, or at least `min_bits` wide: the
// benchmark's way of measuring what the wider integers cost.
DeckSolving solve_deck(const DeckDescription& description,
                       DeckDetail detail = DeckDetail::kFull,
                       int64_t max_states = kDeckMaxStates,
                       int32_t min_bits = 0);

}  // namespace handodds

#endif  // HANDODDS_DECK_DECK_SOLVER_H_
