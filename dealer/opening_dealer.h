#ifndef HANDODDS_DEALER_OPENING_DEALER_H_
#define HANDODDS_DEALER_OPENING_DEALER_H_

// One opening dealt as the deck description's rules read, a card at a time
// from a shuffled deck: the opening hand with its mulligans, the prizes, the
// cards played, the turns, the question judged at the end of each turn.
//
// The deck is shuffled only as far as it is dealt: the undealt cards are
// an unordered range of the deck's array, and the next card is one of them
// drawn at random (a Fisher-Yates step), so a card that is never dealt costs
// nothing and shuffling the cards back costs nothing either. Cards put on
// the bottom by a London mulligan sit in a range of their own at the end,
// dealt (in a random order) once the rest are gone, until a search shuffles
// every undealt card together again.

#include <cstdint>
#include <vector>

#include "dealer/deal_plan.h"
#include "dealer/deal_random.h"

namespace handodds {

inline constexpr int32_t kMostRedraws = 1000000;

class OpeningDealer {
 public:
  // Requires a plan that outlives the dealer.
  explicit OpeningDealer(const DealPlan& plan);
  OpeningDealer(const OpeningDealer&) = delete;
  OpeningDealer& operator=(const OpeningDealer&) = delete;

  // Deals one opening with `rng`; what it came to is read below until the
  // next call. False when a redraw mulligan shuffled back kMostRedraws
  // hands in a row and gave up (a keep rule that no hand, or hardly any,
  // can meet); the opening is then no opening at all.
  bool deal(Xoshiro256& rng);

  // Counter i at the end (turn T): plan.counters held, then the prized.
  uint32_t count(int32_t i) const {
    return static_cast<uint32_t>(word_[i / 8] >> (8 * (i % 8))) & 0xFFu;
  }
  // Bit t - 1 is set when the question held at the end of turn t.
  uint32_t met_turns() const { return met_turns_; }
  bool question() const { return (met_turns_ >> (plan_.turns - 1)) & 1u; }
  // Bit w is set when want line w held at the end (the first 64 lines; the
  // rest are judged by line_holds()).
  uint64_t wants_met() const { return wants_met_; }
  bool line_holds(int32_t line) const { return holds(line); }
  int32_t mulligans() const { return mulligans_; }  // London's, before keeping
  int32_t redraws() const { return redraws_; }      // a redraw mulligan's
  // With a mulligan: whether the hand kept met a keep line (a London
  // mulligan keeps the last hand allowed whatever it holds).
  bool keep_met() const { return keep_met_; }

  // What the opening dealt, for a sample hand, each card as its kind: the
  // cards that came to the hand (the opening hand kept, then every card
  // drawn or taken, in order), the prizes and the cards put on the bottom.
  std::vector<uint16_t> held_cards() const;
  std::vector<uint16_t> prized_cards() const;
  const std::vector<uint16_t>& bottomed_cards() const { return bottomed_; }

 private:
  // The deck is 16-bit so that writing it does not make the compiler read
  // the plan's tables and the generator's state afresh, as a write of bytes
  // (which may alias anything) would.
  uint16_t draw(Xoshiro256& rng) {
    const int32_t pos = pos_;
    const int32_t end = pos < bot_ ? bot_ : cards_;
    const int32_t at =
        pos + static_cast<int32_t>(rng.below(static_cast<uint32_t>(end - pos)));
    const uint16_t kind = deck_[at];
    deck_[at] = deck_[pos];
    deck_[pos] = kind;
    pos_ = pos + 1;
    return kind;
  }
  // A card's counters, one add a word: a kind adds to one or several
  // counters, which would be a branch to predict on every card.
  void add(uint16_t kind, const uint64_t* delta) {
    const uint64_t* d = delta + static_cast<size_t>(kind) * words_;
    for (int32_t w = 0; w < words_; ++w) word_[w] += d[w];
  }
  // Every condition judged, without stopping at the first that fails: the
  // outcome of each is a coin toss that no branch predictor learns.
  bool holds(int32_t line) const {
    bool all = true;
    for (uint32_t i = line_first_[line]; i < line_first_[line + 1]; ++i) {
      const DealCondition& c = conditions_[i];
      const uint32_t n =
          static_cast<uint32_t>(word_[c.word] >> c.shift) & 0xFFu;
      all &= n - c.low <= c.span;
    }
    return all;
  }
  bool any_want() const;
  bool any_keep() const;
  void deal_hand(Xoshiro256& rng);
  void london(Xoshiro256& rng);
  bool choose_bottom(int32_t place, int32_t left, bool any);
  void put_on_bottom(int32_t keep);
  int32_t play_cards(Xoshiro256& rng);

  const DealPlan& plan_;
  const uint64_t* held_delta_;
  const uint64_t* prized_delta_;
  const int32_t words_;
  const DealCondition* conditions_;
  const uint32_t* line_first_;
  const int32_t cards_;
  std::vector<uint16_t> deck_storage_;
  std::vector<uint64_t> word_storage_;
  uint16_t* deck_;
  uint64_t* word_;
  int32_t pos_ = 0;   // cards dealt: deck_[0, pos_)
  int32_t bot_ = 0;   // the bottomed cards: deck_[bot_, cards), while undealt
  int32_t kept_ = 0;  // the hand kept is deck_[0, kept_)
  int32_t prize_end_ = 0;     // the prizes are deck_[kept_, prize_end_)
  uint16_t played_[16] = {};  // each play's copies played
  uint32_t met_turns_ = 0;
  uint64_t wants_met_ = 0;
  int32_t mulligans_ = 0;
  int32_t redraws_ = 0;
  bool keep_met_ = false;
  std::vector<uint16_t> bottomed_;
  // The London mulligan's search: the hand's cards by bottom place, the
  // cards still to place behind each, and the choice found.
  std::vector<int32_t> place_held_;
  std::vector<int32_t> place_after_;
  std::vector<int32_t> bottom_count_;
};

}  // namespace handodds

#endif  // HANDODDS_DEALER_OPENING_DEALER_H_
