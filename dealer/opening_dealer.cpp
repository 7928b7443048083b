#include "dealer/opening_dealer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace handodds {
namespace {

// Requires x != 0.
int32_t lowest_bit(uint64_t x) {
#if defined(__GNUC__)
  return __builtin_ctzll(x);
#else
  int32_t b = 0;
  while ((x >> b & 1u) == 0) ++b;
  return b;
#endif
}

std::vector<uint64_t> hold_rows(const DealPlan& plan) {
  std::vector<uint64_t> rows;
  const size_t words = static_cast<size_t>(plan.words);
  for (int32_t k = 0; k < plan.kinds; ++k) {
    const auto row =
        plan.held_delta.begin() + static_cast<ptrdiff_t>(k * words);
    rows.insert(rows.end(), row, row + static_cast<ptrdiff_t>(words));
    rows.push_back(plan.play_delta[k]);
  }
  return rows;
}

}  // namespace

OpeningDealer::OpeningDealer(const DealPlan& plan)
    : plan_(plan),
      hold_row_storage_(hold_rows(plan)),
      hold_rows_(hold_row_storage_.data()),
      prized_delta_(plan.prized_delta.data()),
      words_(plan.words),
      line_words_(plan.line_words),
      wants_grow_(plan.wants_grow),
      lane_high_(plan.lane_high),
      line_bounds_(plan.line_bounds.data()),
      cards_(plan.cards),
      deck_storage_(plan.deck.begin(), plan.deck.end()),
      word_storage_(static_cast<size_t>(plan.words), 0),
      scratch_storage_(static_cast<size_t>(plan.words), 0),
      deck_(deck_storage_.data()),
      word_(word_storage_.data()),
      place_held_(static_cast<size_t>(plan.bottom_places), 0),
      place_after_(static_cast<size_t>(plan.bottom_places) + 1, 0),
      bottom_count_(static_cast<size_t>(plan.bottom_places), 0) {
  for (size_t i = 0; i < plan.line_bounds.size(); i += 2) {
    const bool want = i < 2 * static_cast<size_t>(plan.wants * plan.line_words);
    if (plan.line_bounds[i + 1] != ~uint64_t{0}) {
      (want ? wants_low_ : keeps_low_) = false;
    }
  }
  for (int32_t m = 0; m <= plan.hand + 1; ++m) {
    keeps_[m] = std::min(plan.hand, plan.hand - m + (plan.free ? 1 : 0));
  }
  for (size_t k = 0; k < plan.plays.size(); ++k) {
    const uint64_t byte = uint64_t{0xFF} << (8 * k);
    if (plan.plays[k].always) always_ |= byte & 0x8080808080808080u;
    each_[k] = plan.plays[k].each ? uint64_t{1} << (8 * k) : 0;
    unlive_[k] = plan.plays[k].each ? ~uint64_t{0} : ~byte;
  }
}

template <int W>
void OpeningDealer::deal_hand(Xoshiro256& rng, uint64_t* c, uint64_t& plays) {
  for (int32_t w = 0; w < words<W>(); ++w) c[w] = 0;
  plays = 0;
  pos_ = 0;
  ahead_ = 0;
  bot_ = cards_;
  // Two cards from each random value: its high and low halves.
  int32_t i = plan_.hand;
  for (; i >= 2; i -= 2) {
    const uint64_t bits = rng.next();
    hold<W>(c, plays, draw(rng, static_cast<uint32_t>(bits >> 32)));
    hold<W>(c, plays, draw(rng, static_cast<uint32_t>(bits)));
  }
  if (i > 0) hold<W>(c, plays, draw(rng));
}

// Places the next n cards from the top (no more than there are above the
// bottomed ones) in deck_[pos_, ahead_), as a draw would take them, two from
// each random value: the turns' cards are known before the turns come, and
// their random numbers are drawn in one short loop.
void OpeningDealer::deal_ahead(Xoshiro256& rng, int32_t n) {
  const int32_t end = std::min(pos_ + n, bot_);
  int32_t i = pos_;
  const auto place = [&](int32_t at) {
    std::swap(deck_[i], deck_[at]);
    ++i;
  };
  for (; i + 2 <= end;) {
    const uint64_t bits = rng.next();
    for (const uint32_t half :
         {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)}) {
      place(i + static_cast<int32_t>(
                    rng.below(static_cast<uint32_t>(bot_ - i), half)));
    }
  }
  if (i < end) {
    place(i + static_cast<int32_t>(rng.below(static_cast<uint32_t>(bot_ - i))));
  }
  ahead_ = end;
}

// Looks for the bottom counts from `place` on, with `left` cards still to
// put on the bottom, in the bottom order's dictionary order from the most of
// the first place down; the first choice whose kept cards meet a keep line
// (any choice when `any`) is left in bottom_count_, which is zero from
// `place` on when it is called and is left so when nothing is found. The
// counts `c` are those of the cards kept so far: a place's cards are taken
// off while it is tried.
template <int W>
bool OpeningDealer::choose_bottom(int32_t place, int32_t left, bool any,
                                  uint64_t* c) {
  if (left == 0) return any || any_keep<W>(c);
  constexpr int32_t kStride = W + 1;
  const int32_t stride = W > 0 ? kStride : words_ + 1;
  if (left == 1) {
    // One card to go, the most common case: the first place held whose
    // card may go, without a level of the search for each place.
    for (int32_t p = place; p < plan_.bottom_places; ++p) {
      if (place_held_[p] == 0) continue;
      const uint64_t* d =
          hold_rows_ + static_cast<size_t>(plan_.place_kind[p]) * stride;
      for (int32_t w = 0; w < words<W>(); ++w) c[w] -= d[w];
      const bool found = any || any_keep<W>(c);
      for (int32_t w = 0; w < words<W>(); ++w) c[w] += d[w];
      if (found) {
        bottom_count_[p] = 1;
        return true;
      }
    }
    return false;
  }
  const int32_t most = std::min(left, place_held_[place]);
  const int32_t least = std::max(0, left - place_after_[place + 1]);
  const uint64_t* d =
      hold_rows_ + static_cast<size_t>(plan_.place_kind[place]) * stride;
  for (int32_t x = most; x >= least; --x) {
    bottom_count_[place] = x;
    for (int32_t w = 0; w < words<W>(); ++w) {
      c[w] -= static_cast<uint64_t>(x) * d[w];
    }
    const bool found = choose_bottom<W>(place + 1, left - x, any, c);
    for (int32_t w = 0; w < words<W>(); ++w) {
      c[w] += static_cast<uint64_t>(x) * d[w];
    }
    if (found) return true;
  }
  bottom_count_[place] = 0;
  return false;
}

// Puts the cards bottom_count_ chose on the bottom (of a kind, the first in
// the hand's order, which is random) and keeps the `keep` others in
// deck_[0, keep).
template <int W>
void OpeningDealer::put_on_bottom(int32_t keep, uint64_t* c, uint64_t& plays) {
  const int32_t hand = plan_.hand;
  uint16_t kept[kDeckMaxHand];
  uint16_t bottom[kDeckMaxHand];
  int32_t kept_n = 0;
  int32_t bottom_n = 0;
  for (int32_t i = 0; i < hand; ++i) {
    const uint16_t kind = deck_[i];
    int32_t& left = bottom_count_[plan_.bottom_place[kind]];
    if (left > 0) {
      --left;
      bottom[bottom_n++] = kind;
    } else {
      kept[kept_n++] = kind;
    }
  }
  std::copy(kept, kept + kept_n, deck_);
  std::copy(bottom, bottom + bottom_n, deck_ + keep);
  std::copy(bottom, bottom + bottom_n, bottomed_);
  bottomed_n_ = bottom_n;
  // The bottomed cards to the end of the array: the undealt cards have no
  // order, so the last of them may trade places with them (or, where the
  // two overlap, a rotation moves the rest out of the way).
  if (cards_ - bottom_n >= hand) {
    std::swap_ranges(deck_ + keep, deck_ + hand, deck_ + cards_ - bottom_n);
  } else {
    std::rotate(deck_ + keep, deck_ + hand, deck_ + cards_);
  }
  pos_ = keep;
  bot_ = cards_ - bottom_n;
  for (int32_t w = 0; w < words<W>(); ++w) c[w] = 0;
  plays = 0;
  for (int32_t i = 0; i < keep; ++i) hold<W>(c, plays, deck_[i]);
}

// One card to put on the bottom, the most common case: of the hand's cards
// whose going leaves a keep line met (any of them where none does), the
// first in the bottom order, and of those the first in the hand. Each card
// is tried without a branch, so that the choice costs no misprediction.
// Returns where in the hand it is; `found` tells whether a keep line holds
// without it.
template <int W>
int32_t OpeningDealer::one_to_bottom(const uint64_t* c, bool& found) const {
  constexpr int32_t kStride = W + 1;
  uint32_t best = ~uint32_t{0};
  int32_t at = 0;
  for (int32_t i = 0; i < plan_.hand; ++i) {
    const uint16_t kind = deck_[i];
    const uint64_t* d = hold_rows_ + static_cast<size_t>(kind) * kStride;
    uint64_t left[W];
    for (int32_t w = 0; w < W; ++w) left[w] = c[w] - d[w];
    const uint32_t score = static_cast<uint32_t>(!any_keep<W>(left)) << 8 |
                           plan_.bottom_place[kind];
    at = score < best ? i : at;
    best = score < best ? score : best;
  }
  found = best < 256;
  return at;
}

// Puts the hand's card at `at` on the bottom: the rest of the hand keep their
// order in deck_[0, hand - 1), and the card trades places with the last
// undealt one.
template <int W>
void OpeningDealer::put_one_on_bottom(int32_t at, uint64_t* c,
                                      uint64_t& plays) {
  const int32_t hand = plan_.hand;
  const uint16_t out = deck_[at];
  // Every card after it one place on, as a select over the whole hand: a
  // loop from `at` would be a call to memmove.
  for (int32_t i = 0; i + 1 < hand; ++i) {
    deck_[i] = i < at ? deck_[i] : deck_[i + 1];
  }
  deck_[hand - 1] = deck_[cards_ - 1];
  deck_[cards_ - 1] = out;
  bottomed_[0] = out;
  bottomed_n_ = 1;
  pos_ = hand - 1;
  bot_ = cards_ - 1;
  const uint64_t* d = hold_rows_ + static_cast<size_t>(out) * (words<W>() + 1);
  for (int32_t w = 0; w < words<W>(); ++w) c[w] -= d[w];
  plays -= d[words<W>()];
}

// A mulligan's hands after the first, which most openings keep: out of
// line, on the dealer's own copies of the generator and the counters, so
// that the opening's stay in registers. False where a redraw mulligan gave
// up.
template <int W>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool OpeningDealer::mulligan_on() {
  if (plan_.mulligan == DealMulligan::kLondon) {
    london<W>(rng_, word_, plays_);
    return true;
  }
  do {
    if (++redraws_ == kMostRedraws) return false;
    deal_hand<W>(rng_, word_, plays_);
  } while (!any_keep<W>(word_));
  keep_met_ = true;
  return true;
}

template <int W>
void OpeningDealer::london(Xoshiro256& rng, uint64_t* c, uint64_t& plays) {
  const int32_t hand = plan_.hand;
  const auto keeps = [&](int32_t m) { return keeps_[m]; };
  for (int32_t m = 1;; ++m) {
    deal_hand<W>(rng, c, plays);
    const int32_t keep = keeps(m);
    if (keep == hand) {
      keep_met_ = any_keep<W>(c);
      if (!keep_met_ && keeps(m + 1) >= plan_.smallest) continue;
      mulligans_ = m;
      return;
    }
    if (W > 0 && keep == hand - 1) {
      bool found = false;
      const int32_t at = one_to_bottom<W>(c, found);
      if (!found && keeps(m + 1) >= plan_.smallest) continue;
      keep_met_ = found;
      mulligans_ = m;
      put_one_on_bottom<W>(at, c, plays);
      return;
    }
    std::fill(place_held_.begin(), place_held_.end(), 0);
    for (int32_t i = 0; i < hand; ++i) {
      ++place_held_[plan_.bottom_place[deck_[i]]];
    }
    place_after_[plan_.bottom_places] = 0;
    for (int32_t p = plan_.bottom_places - 1; p >= 0; --p) {
      place_after_[p] = place_after_[p + 1] + place_held_[p];
    }
    // The search runs on a copy, so that the opening's own counters are
    // never seen by address and may stay in registers.
    uint64_t* const scratch = scratch_storage_.data();
    std::copy(c, c + words<W>(), scratch);
    std::fill(bottom_count_.begin(), bottom_count_.end(), 0);
    const bool found = choose_bottom<W>(0, hand - keep, false, scratch);
    if (!found && keeps(m + 1) >= plan_.smallest) continue;
    if (!found) choose_bottom<W>(0, hand - keep, true, scratch);
    keep_met_ = found;
    mulligans_ = m;
    put_on_bottom<W>(keep, c, plays);
    return;
  }
}

// Plays the cards that are played, until none is. Byte j of `plays` counts play
// j's copies that may still be played (those held, less those played for
// `each`), and `live` clears it once a play that is played once has been.
//
// Which plays may be played is worked out for all of them at once, without
// a branch on each: the top bit of every byte of theirs that is not zero.
// The first of them is played if it is played whatever the question says;
// otherwise the question decides between it and the first of those that
// are.
template <int W>
void OpeningDealer::play_cards(Xoshiro256& rng, uint64_t* c, uint64_t& plays,
                               uint64_t& live, bool& known) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr uint64_t kTop = 0x8080808080808080u;
  const DealPlay* kinds = plan_.plays.data();
  for (;;) {
    const uint64_t x = plays & live;
    uint64_t may = (((x & kLow7) + kLow7) | x) & kTop;
    if (may == 0) return;
    if ((may & (0 - may) & always_) == 0 && question<W>(c, known)) {
      may &= always_;
      if (may == 0) return;
    }
    const int32_t chosen = lowest_bit(may) / 8;
    const DealPlay& play = kinds[chosen];
    plays -= each_[chosen];
    live &= unlive_[chosen];
    if (!play.search) {
      for (int32_t n = std::min<int32_t>(play.amount, cards_ - pos_); n > 0;
           --n) {
        hold<W>(c, plays, next_card(rng));
      }
      continue;
    }
    // The search takes its cards from every undealt card, the bottomed
    // included, and then shuffles them all together. It knows how many of
    // the target are undealt (neither held nor prized), and stops once it
    // has them or enough.
    int32_t undealt =
        plan_.copies[play.target] -
        static_cast<int32_t>(lane<W>(c, play.held_word, play.held_shift));
    if (plan_.prizes > 0) {
      undealt -=
          static_cast<int32_t>(lane<W>(c, play.prized_word, play.prized_shift));
    }
    int32_t wanted = std::min<int32_t>(play.amount, undealt);
    for (int32_t at = pos_; wanted > 0 && at < cards_; ++at) {
      if (deck_[at] != play.target) continue;
      deck_[at] = deck_[pos_];
      deck_[pos_++] = play.target;
      hold<W>(c, plays, play.target);
      --wanted;
    }
    bot_ = cards_;
    ahead_ = pos_;
  }
}

// Everything an opening calls is inlined into it, so that the generator's
// state and the counters stay in registers from the first card to the last.
template <int W>
#if defined(__GNUC__)
__attribute__((flatten))
#endif
bool OpeningDealer::deal_words(Xoshiro256& generator, uint64_t* c) {
  // The generator in a local, where the compiler can keep its state in
  // registers through the whole opening.
  Xoshiro256 rng = generator;
  uint64_t plays = 0;
  mulligans_ = 0;
  redraws_ = 0;
  met_turns_ = 0;
  keep_met_ = false;
  bottomed_n_ = 0;
  deal_hand<W>(rng, c, plays);
  if (plan_.mulligan != DealMulligan::kNone) {
    keep_met_ = any_keep<W>(c);
    if (!keep_met_ && (plan_.mulligan == DealMulligan::kRedraw ||
                       keeps_[1] >= plan_.smallest)) {
      // Every hand after this one is dealt afresh: only the generator goes
      // in, and the counters and plays of the hand kept come out.
      rng_ = rng;
      const bool kept = mulligan_on<W>();
      rng = rng_;
      if (W > 0) std::copy(word_, word_ + W, c);
      plays = plays_;
      if (!kept) {
        generator = rng;
        return false;
      }
    }
  }
  kept_ = pos_;
  const int32_t turns = plan_.turns;
  const int32_t first_card = plan_.on_the_draw ? 1 : 2;  // turn's card
  deal_ahead(rng, plan_.prizes + std::max(0, turns - first_card + 1));
  for (int32_t n = std::min(plan_.prizes, cards_ - pos_); n > 0; --n) {
    prize<W>(c, next_card(rng));
  }
  prize_end_ = pos_;
  uint64_t live = ~uint64_t{0};
  bool known = false;  // the question met, for good
  // Cards are played while some may be: once the question is met for good,
  // only those played whatever it says.
  const bool playing = !plan_.plays.empty();
  const bool always = always_ != 0;
  if (playing) play_cards<W>(rng, c, plays, live, known);
  for (int32_t t = 1; t <= turns; ++t) {
    if (t >= first_card && pos_ < cards_) {
      hold<W>(c, plays, next_card(rng));
    }
    if (playing && (always || !known)) {
      play_cards<W>(rng, c, plays, live, known);
    }
    if (t < turns) {
      met_turns_ |= static_cast<uint32_t>(question<W>(c, known)) << (t - 1);
      continue;
    }
    wants_met_ = lines_met<W>(c, 0, plan_.wants);
    if (W > 0) std::copy(c, c + words<W>(), word_);
    met_turns_ |= static_cast<uint32_t>(wants_met_ != 0) << (t - 1);
  }
  generator = rng;
  return true;
}

// The openings and their tally in one loop, so that the generator stays in
// registers from one opening to the next and an opening's counts are
// tallied from registers too.
template <int W>
#if defined(__GNUC__)
__attribute__((flatten))
#endif
uint64_t
OpeningDealer::deal_many_words(Xoshiro256& generator, uint64_t count,
                               DealTally& t) {
  Xoshiro256 rng = generator;
  uint64_t local[W > 0 ? W : 1];
  uint64_t* const c = W > 0 ? local : word_;
  const int32_t turns = plan_.turns;
  uint64_t dealt = 0;
  for (; dealt < count; ++dealt) {
    if (!deal_words<W>(rng, c)) break;
    const uint32_t met = met_turns_;
    const uint64_t wants = wants_met_;
    if (t.pattern != nullptr) {
      ++t.pattern[met | wants << turns];
    } else {
      for (int32_t turn = 0; turn < turns; ++turn) {
        t.turn_met[turn] += (met >> turn) & 1u;
      }
      for (int32_t w = 0; w < plan_.wants; ++w) {
        t.want_met[w] += static_cast<uint32_t>(wants >> w) & 1u;
      }
    }
    if (W > 0 && t.by_lane != nullptr) {
      for (int32_t w = 0; w < W; ++w) {
        for (int32_t l = 0; l < 8; ++l) {
          ++t.by_lane[(w * 8 + l) * kLaneCounts +
                      ((c[w] >> (8 * l)) & (kLaneCounts - 1))];
        }
      }
    } else {
      for (size_t i = 0; i < t.tracked; ++i) {
        ++t.counts[t.first[i] + ((word_at<W>(c, t.word[i]) >> t.shift[i]) &
                                 plan_.lane_mask)];
      }
    }
    if (plan_.mulligan != DealMulligan::kNone) {
      t.keep_met += keep_met_;
      t.first_hand_back += redraws_ != 0;
      t.redraws += static_cast<uint64_t>(redraws_);
    }
    ++t.mulligans[mulligans_];
  }
  generator = rng;
  return dealt;
}

uint64_t OpeningDealer::deal_many(Xoshiro256& rng, uint64_t count,
                                  DealTally& t) {
  switch (words_) {
    case 1:
      return deal_many_words<1>(rng, count, t);
    case 2:
      return deal_many_words<2>(rng, count, t);
    case 3:
      return deal_many_words<3>(rng, count, t);
    case 4:
      return deal_many_words<4>(rng, count, t);
    default:
      return deal_many_words<0>(rng, count, t);
  }
}

bool OpeningDealer::deal(Xoshiro256& rng) {
  static_assert(kDealFixedWords == 4, "a dealer for each count of words");
  static_assert(kDeckMaxWants <= 64 && kDeckMaxKeeps <= 64,
                "the lines met are bits of a word");
  uint64_t local[kDealFixedWords];
  switch (words_) {
    case 1:
      return deal_words<1>(rng, local);
    case 2:
      return deal_words<2>(rng, local);
    case 3:
      return deal_words<3>(rng, local);
    case 4:
      return deal_words<4>(rng, local);
    default:
      return deal_words<0>(rng, word_);
  }
}

std::vector<uint16_t> OpeningDealer::held_cards() const {
  std::vector<uint16_t> held(deck_, deck_ + kept_);
  held.insert(held.end(), deck_ + prize_end_, deck_ + pos_);
  return held;
}

std::vector<uint16_t> OpeningDealer::prized_cards() const {
  return std::vector<uint16_t>(deck_ + kept_, deck_ + prize_end_);
}

}  // namespace handodds
