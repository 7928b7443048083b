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
//
// The counters are the plan's words, counted as each card comes; with at
// most kDealFixedWords of them an opening keeps them in registers from the
// first card to the last (a dealer compiled for that many words).

#include <cstdint>
#include <vector>

#include "dealer/deal_plan.h"
#include "dealer/deal_random.h"
#include "dealer/padded_buffer.h"

namespace handodds {

inline constexpr int32_t kMostRedraws = 1000000;

// What a batch of openings came to, counted as they are dealt: for each
// tracked counter i (its lane at word[i] >> shift[i]) the openings ending
// with each count n of it, at counts[first[i] + n]; each opening's turns
// met and want lines met as one pattern (`pattern`, of 2^(turns + wants)
// entries) or apart; the mulligans taken.
//
// With 8-bit lanes in no more than kDealFixedWords words, `by_lane` (where
// not null) counts every lane instead, the openings ending with count n in
// lane l of word w at by_lane[(w * 8 + l) * kLaneCounts + n]: a few
// instructions a lane, none of them a load.
inline constexpr int32_t kLaneCounts = 128;

struct DealTally {
  uint32_t* by_lane = nullptr;
  uint32_t* counts = nullptr;
  const uint32_t* first = nullptr;
  const int32_t* word = nullptr;
  const uint32_t* shift = nullptr;
  size_t tracked = 0;
  uint32_t* pattern = nullptr;  // or null: turn_met and want_met
  uint32_t* turn_met = nullptr;
  uint32_t* want_met = nullptr;
  uint32_t* mulligans = nullptr;
  uint64_t keep_met = 0;
  uint64_t first_hand_back = 0;
  uint64_t redraws = 0;
};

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
  // Deals up to `count` openings into `t`, the same as as many calls of
  // deal(); the openings dealt, fewer where a redraw mulligan gave up.
  uint64_t deal_many(Xoshiro256& rng, uint64_t count, DealTally& t);

  // Word w of the counters at the end (turn T); counter c's count is lane
  // plan.slot[c] % plan.lanes of word plan.slot[c] / plan.lanes.
  uint64_t word(int32_t w) const { return word_[w]; }
  // Bit t - 1 is set when the question held at the end of turn t.
  uint32_t met_turns() const { return met_turns_; }
  bool question() const { return (met_turns_ >> (plan_.turns - 1)) & 1u; }
  // Bit w is set when want line w held at the end.
  uint64_t wants_met() const { return wants_met_; }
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
  std::vector<uint16_t> bottomed_cards() const {
    return std::vector<uint16_t>(bottomed_, bottomed_ + bottomed_n_);
  }

 private:
  // The counters of an opening being dealt: W words (the plan's words_
  // where W is 0), and byte j of `plays` the cards of play j held (less
  // those played, once the cards are played).
  // Requires W to be 0 or the plan's words.
  template <int W>
  int32_t words() const {
    return W > 0 ? W : words_;
  }
  // The deck is 16-bit so that writing it does not make the compiler read
  // the plan's tables and the generator's state afresh, as a write of bytes
  // (which may alias anything) would.
  uint16_t draw(Xoshiro256& rng) {
    const int32_t pos = pos_;
    const int32_t end = pos < bot_ ? bot_ : cards_;
    return take(pos, pos + static_cast<int32_t>(
                               rng.below(static_cast<uint32_t>(end - pos))));
  }
  // The same with 32 random bits given (see Xoshiro256::below).
  uint16_t draw(Xoshiro256& rng, uint32_t bits) {
    const int32_t pos = pos_;
    const int32_t end = pos < bot_ ? bot_ : cards_;
    return take(pos, pos + static_cast<int32_t>(rng.below(
                               static_cast<uint32_t>(end - pos), bits)));
  }
  // The next card from the top: one placed ahead by deal_ahead() while
  // there is one, else one drawn.
  uint16_t next_card(Xoshiro256& rng) {
    if (pos_ < ahead_) return deck_[pos_++];
    return draw(rng);
  }
  // Deals the undealt card at `at` as the next, the card at `pos` (the
  // front of the undealt range) taking its place.
  uint16_t take(int32_t pos, int32_t at) {
    const uint16_t kind = deck_[at];
    deck_[at] = deck_[pos];
    deck_[pos] = kind;
    pos_ = pos + 1;
    return kind;
  }
  // A card's counters, one add a word: a kind adds to one or several
  // counters, which would be a branch to predict on every card.
  template <int W>
  void hold(uint64_t* c, uint64_t& plays, uint16_t kind) const {
    const uint64_t* d =
        hold_rows_ + static_cast<size_t>(kind) * (words<W>() + 1);
    for (int32_t w = 0; w < words<W>(); ++w) c[w] += d[w];
    plays += d[words<W>()];
  }
  template <int W>
  void prize(uint64_t* c, uint16_t kind) const {
    const uint64_t* d = prized_delta_ + static_cast<size_t>(kind) * words<W>();
    for (int32_t w = 0; w < words<W>(); ++w) c[w] += d[w];
  }
  // Word i of W words, without indexing them by a variable (which would
  // keep them out of registers).
  template <int W>
  static uint64_t word_at(const uint64_t* c, int32_t i) {
    if (W == 0) return c[i];
    uint64_t r = c[0];
    for (int32_t w = 1; w < W; ++w) r = i == w ? c[w] : r;
    return r;
  }
  template <int W>
  uint32_t lane(const uint64_t* c, int32_t word, int32_t shift) const {
    return static_cast<uint32_t>(word_at<W>(c, word) >> shift) &
           static_cast<uint32_t>(plan_.lane_mask);
  }
  // Bit l - first for each line l of [first, end) that holds. Requires
  // end - first <= 64.
  template <int W>
  uint64_t lines_met(const uint64_t* c, int32_t first, int32_t end) const {
    const int32_t n = line_words_;
    const uint64_t* b = line_bounds_ + 2 * static_cast<size_t>(first) * n;
    const uint64_t* last = line_bounds_ + 2 * static_cast<size_t>(end) * n;
    uint64_t bits = 0;
    if (n == 1) {
      // Most descriptions name few enough counters for one word: the
      // lines from the last, each bit shifted in below.
      const uint64_t top = c[0] | lane_high_;
      while (last != b) {
        last -= 2;
        const uint64_t met = (top - last[0]) & (last[1] - c[0]) & lane_high_;
        bits = bits * 2 + (met == lane_high_);
      }
      return bits;
    }
    for (int32_t l = 0; l < end - first; ++l, b += 2 * n) {
      uint64_t met = lane_high_;
      if constexpr (W > 0) {
        // The words beyond the lines' are skipped by a branch that goes
        // the same way every time, so that each word is still named by a
        // constant.
        for (int32_t w = 0; w < W; ++w) {
          if (w < n) {
            met &= ((c[w] | lane_high_) - b[2 * w]) & (b[2 * w + 1] - c[w]);
          }
        }
      } else {
        for (int32_t w = 0; w < n; ++w) {
          met &= ((c[w] | lane_high_) - b[2 * w]) & (b[2 * w + 1] - c[w]);
        }
      }
      bits |= static_cast<uint64_t>(met == lane_high_) << l;
    }
    return bits;
  }
  // Whether any line of [first, end) holds. Where no line of them bounds a
  // count from above (`low_only`, as most want lines), the high bounds are
  // not looked at.
  template <int W>
  bool any_line(const uint64_t* c, int32_t first, int32_t end,
                bool low_only) const {
    if (line_words_ != 1) return lines_met<W>(c, first, end) != 0;
    const uint64_t* b = line_bounds_ + 2 * static_cast<size_t>(first);
    const uint64_t* const last = line_bounds_ + 2 * static_cast<size_t>(end);
    const uint64_t top = c[0] | lane_high_;
    bool met = false;
    if (low_only) {
      for (; b != last; b += 2)
        met |= ((top - b[0]) & lane_high_) == lane_high_;
    } else {
      for (; b != last; b += 2) {
        met |= ((top - b[0]) & (b[1] - c[0]) & lane_high_) == lane_high_;
      }
    }
    return met;
  }
  template <int W>
  bool any_want(const uint64_t* c) const {
    return any_line<W>(c, 0, plan_.wants, wants_low_);
  }
  // The question once the cards are played: where no want line can stop
  // holding as cards come (no bound from above on a card held), once met
  // it is `known` and not judged again.
  template <int W>
  bool question(const uint64_t* c, bool& known) const {
    if (known) return true;
    const bool met = any_want<W>(c);
    known = met & wants_grow_;
    return met;
  }
  template <int W>
  bool any_keep(const uint64_t* c) const {
    return any_line<W>(c, plan_.wants, plan_.wants + plan_.keeps, keeps_low_);
  }
  template <int W>
  bool deal_words(Xoshiro256& generator, uint64_t* c);
  template <int W>
  uint64_t deal_many_words(Xoshiro256& rng, uint64_t count, DealTally& t);
  template <int W>
  void deal_hand(Xoshiro256& rng, uint64_t* c, uint64_t& plays);
  void deal_ahead(Xoshiro256& rng, int32_t n);
  template <int W>
  void london(Xoshiro256& rng, uint64_t* c, uint64_t& plays);
  template <int W>
  bool mulligan_on();
  template <int W>
  bool choose_bottom(int32_t place, int32_t left, bool any, uint64_t* c);
  template <int W>
  void put_on_bottom(int32_t keep, uint64_t* c, uint64_t& plays);
  template <int W>
  int32_t one_to_bottom(const uint64_t* c, bool& found) const;
  template <int W>
  void put_one_on_bottom(int32_t at, uint64_t* c, uint64_t& plays);
  template <int W>
  void play_cards(Xoshiro256& rng, uint64_t* c, uint64_t& plays, uint64_t& live,
                  bool& known);

  const DealPlan& plan_;
  // What a card of each kind adds when held: the plan's held_delta row,
  // then its play_delta, words + 1 a kind.
  std::vector<uint64_t> hold_row_storage_;
  const uint64_t* hold_rows_;
  const uint64_t* prized_delta_;
  const int32_t words_;
  const int32_t line_words_;
  const bool wants_grow_;
  // No want line, or no keep line, bounds a count from above: every high
  // bound of theirs is all ones.
  bool wants_low_ = true;
  bool keeps_low_ = true;
  const uint64_t lane_high_;
  const uint64_t* line_bounds_;
  const int32_t cards_;
  // Play j: the top bit of its byte where it is played whatever the
  // question says; what playing a copy takes from its byte of plays, and
  // from its byte of live (see play_cards()).
  uint64_t always_ = 0;
  uint64_t each_[kDeckMaxDrawKinds] = {};
  uint64_t unlive_[kDeckMaxDrawKinds] = {};
  // The cards a London mulligan keeps after m mulligans.
  int32_t keeps_[kDeckMaxHand + 2] = {};
  PaddedBuffer<uint16_t> deck_storage_;
  PaddedBuffer<uint64_t> word_storage_;
  PaddedBuffer<uint64_t> scratch_storage_;  // the London search's counters
  uint16_t* deck_;
  uint64_t* word_;
  // The generator and the plays while mulligan_on() deals.
  Xoshiro256 rng_{1, 0, 0, 0};
  uint64_t plays_ = 0;
  int32_t pos_ = 0;  // cards dealt: deck_[0, pos_)
  // deck_[pos_, ahead_) are the next cards from the top, in their order.
  int32_t ahead_ = 0;
  int32_t bot_ = 0;   // the bottomed cards: deck_[bot_, cards), while undealt
  int32_t kept_ = 0;  // the hand kept is deck_[0, kept_)
  int32_t prize_end_ = 0;  // the prizes are deck_[kept_, prize_end_)
  uint32_t met_turns_ = 0;
  uint64_t wants_met_ = 0;
  int32_t mulligans_ = 0;
  int32_t redraws_ = 0;
  bool keep_met_ = false;
  uint16_t bottomed_[kDeckMaxHand] = {};
  int32_t bottomed_n_ = 0;
  // The London mulligan's search: the hand's cards by bottom place, the
  // cards still to place behind each, and the choice found.
  PaddedBuffer<int32_t> place_held_;
  PaddedBuffer<int32_t> place_after_;
  PaddedBuffer<int32_t> bottom_count_;
};

}  // namespace handodds

#endif  // HANDODDS_DEALER_OPENING_DEALER_H_
