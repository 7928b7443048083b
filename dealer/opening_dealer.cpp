#include "dealer/opening_dealer.h"

#include <algorithm>
#include <cstring>

namespace handodds {

OpeningDealer::OpeningDealer(const DealPlan& plan)
    : plan_(plan),
      deck_(plan.deck),
      count_(static_cast<size_t>(plan.count_size), 0),
      place_held_(static_cast<size_t>(plan.bottom_places), 0),
      place_after_(static_cast<size_t>(plan.bottom_places) + 1, 0),
      bottom_count_(static_cast<size_t>(plan.bottom_places), 0) {}

uint8_t OpeningDealer::draw(Xoshiro256& rng) {
  const int32_t end = pos_ < bot_ ? bot_ : plan_.cards;
  const int32_t at =
      pos_ + static_cast<int32_t>(rng.below(static_cast<uint32_t>(end - pos_)));
  const uint8_t kind = deck_[at];
  deck_[at] = deck_[pos_];
  deck_[pos_++] = kind;
  return kind;
}

bool OpeningDealer::holds(int32_t line) const {
  const DealCondition* c = plan_.conditions.data();
  for (uint32_t i = plan_.line_first[line]; i < plan_.line_first[line + 1];
       ++i) {
    if (static_cast<uint8_t>(count_[c[i].counter] - c[i].low) > c[i].span) {
      return false;
    }
  }
  return true;
}

bool OpeningDealer::line_holds(int32_t line) const { return holds(line); }

bool OpeningDealer::any_want() const {
  for (int32_t w = 0; w < plan_.wants; ++w) {
    if (holds(w)) return true;
  }
  return false;
}

bool OpeningDealer::any_keep() const {
  for (int32_t k = 0; k < plan_.keeps; ++k) {
    if (holds(plan_.wants + k)) return true;
  }
  return false;
}

void OpeningDealer::deal_hand(Xoshiro256& rng) {
  std::memset(count_.data(), 0, count_.size());
  pos_ = 0;
  bot_ = plan_.cards;
  for (int32_t i = 0; i < plan_.hand; ++i) add(draw(rng), 0);
}

// Looks for the bottom counts from `place` on, with `left` cards still to
// put on the bottom, in the bottom order's dictionary order from the most of
// the first place down; the first choice whose kept cards meet a keep line
// (any choice when `any`) is left in bottom_count_. The counts are those of
// the cards kept so far: a place's cards are taken off while it is tried.
bool OpeningDealer::choose_bottom(int32_t place, int32_t left, bool any) {
  if (left == 0) {
    for (int32_t p = place; p < plan_.bottom_places; ++p) bottom_count_[p] = 0;
    return any || any_keep();
  }
  const int32_t most = std::min(left, place_held_[place]);
  const int32_t least = std::max(0, left - place_after_[place + 1]);
  const int32_t kind = plan_.place_kind[place];
  for (int32_t x = most; x >= least; --x) {
    bottom_count_[place] = x;
    for (uint32_t a = plan_.add_first[kind]; a < plan_.add_first[kind + 1];
         ++a) {
      count_[plan_.adds[a]] = static_cast<uint8_t>(count_[plan_.adds[a]] - x);
    }
    const bool found = choose_bottom(place + 1, left - x, any);
    for (uint32_t a = plan_.add_first[kind]; a < plan_.add_first[kind + 1];
         ++a) {
      count_[plan_.adds[a]] = static_cast<uint8_t>(count_[plan_.adds[a]] + x);
    }
    if (found) return true;
  }
  return false;
}

// Puts the cards bottom_count_ chose on the bottom (of a place shared by
// several kinds, the first in the hand's order, which is random) and keeps
// the `keep` others in deck_[0, keep).
void OpeningDealer::put_on_bottom(int32_t keep) {
  const int32_t hand = plan_.hand;
  uint8_t kept[kDeckMaxHand];
  uint8_t bottom[kDeckMaxHand];
  int32_t kept_n = 0;
  int32_t bottom_n = 0;
  for (int32_t i = 0; i < hand; ++i) {
    const uint8_t kind = deck_[i];
    int32_t& left = bottom_count_[plan_.bottom_place[kind]];
    if (left > 0) {
      --left;
      bottom[bottom_n++] = kind;
    } else {
      kept[kept_n++] = kind;
    }
  }
  std::memcpy(deck_.data(), kept, static_cast<size_t>(kept_n));
  std::memcpy(deck_.data() + keep, bottom, static_cast<size_t>(bottom_n));
  bottomed_.assign(bottom, bottom + bottom_n);
  // The bottomed cards to the end of the array: the undealt cards behind
  // them have no order, so a rotation moves them out of the way.
  std::rotate(deck_.begin() + keep, deck_.begin() + hand, deck_.end());
  pos_ = keep;
  bot_ = plan_.cards - bottom_n;
  std::memset(count_.data(), 0, count_.size());
  for (int32_t i = 0; i < keep; ++i) add(deck_[i], 0);
}

void OpeningDealer::london(Xoshiro256& rng) {
  const int32_t hand = plan_.hand;
  const auto keeps = [&](int32_t m) {
    return std::min(hand, hand - m + (plan_.free ? 1 : 0));
  };
  for (int32_t m = 0;; ++m) {
    if (m > 0) deal_hand(rng);
    const int32_t keep = keeps(m);
    if (keep == hand) {
      keep_met_ = any_keep();
      if (!keep_met_ && keeps(m + 1) >= plan_.smallest) continue;
      mulligans_ = m;
      return;
    }
    std::fill(place_held_.begin(), place_held_.end(), 0);
    for (int32_t i = 0; i < hand; ++i)
      ++place_held_[plan_.bottom_place[deck_[i]]];
    place_after_[plan_.bottom_places] = 0;
    for (int32_t p = plan_.bottom_places - 1; p >= 0; --p) {
      place_after_[p] = place_after_[p + 1] + place_held_[p];
    }
    const bool found = choose_bottom(0, hand - keep, false);
    if (!found && keeps(m + 1) >= plan_.smallest) continue;
    if (!found) choose_bottom(0, hand - keep, true);
    keep_met_ = found;
    mulligans_ = m;
    put_on_bottom(keep);
    return;
  }
}

void OpeningDealer::play_cards(Xoshiro256& rng) {
  const size_t plays = plan_.plays.size();
  for (;;) {
    int32_t chosen = -1;
    int32_t met = -1;  // the question, judged once it is needed
    for (size_t k = 0; k < plays && chosen < 0; ++k) {
      const DealPlay& play = plan_.plays[k];
      const uint8_t held = count_[play.kind];
      if (play.each ? played_[k] >= held : held == 0 || played_[k] != 0) {
        continue;
      }
      if (!play.always) {
        if (met < 0) met = any_want() ? 1 : 0;
        if (met == 1) continue;
      }
      chosen = static_cast<int32_t>(k);
    }
    if (chosen < 0) return;
    const DealPlay& play = plan_.plays[chosen];
    ++played_[chosen];
    if (!play.search) {
      const int32_t n = std::min<int32_t>(play.amount, plan_.cards - pos_);
      for (int32_t i = 0; i < n; ++i) add(draw(rng), 0);
      continue;
    }
    // The search takes its cards from every undealt card, the bottomed
    // included, and then shuffles them all together.
    int32_t taken = 0;
    for (int32_t at = pos_; at < plan_.cards && taken < play.amount; ++at) {
      if (deck_[at] != play.target) continue;
      deck_[at] = deck_[pos_];
      deck_[pos_++] = play.target;
      add(play.target, 0);
      ++taken;
    }
    bot_ = plan_.cards;
  }
}

void OpeningDealer::deal(Xoshiro256& rng) {
  mulligans_ = 0;
  redraws_ = 0;
  met_turns_ = 0;
  keep_met_ = false;
  bottomed_.clear();
  deal_hand(rng);
  if (plan_.mulligan == DealMulligan::kRedraw) {
    while (!any_keep()) {
      ++redraws_;
      deal_hand(rng);
    }
    keep_met_ = true;
  } else if (plan_.mulligan == DealMulligan::kLondon) {
    london(rng);
  }
  kept_ = pos_;
  const int32_t prizes = std::min(plan_.prizes, plan_.cards - pos_);
  for (int32_t i = 0; i < prizes; ++i) add(draw(rng), plan_.counters);
  prize_end_ = pos_;
  std::memset(played_, 0, sizeof played_);
  play_cards(rng);
  for (int32_t t = 1; t <= plan_.turns; ++t) {
    if ((t >= 2 || plan_.on_the_draw) && pos_ < plan_.cards) {
      add(draw(rng), 0);
    }
    play_cards(rng);
    if (any_want()) met_turns_ |= 1u << (t - 1);
  }
}

std::vector<uint8_t> OpeningDealer::held_cards() const {
  std::vector<uint8_t> held(deck_.begin(), deck_.begin() + kept_);
  held.insert(held.end(), deck_.begin() + prize_end_, deck_.begin() + pos_);
  return held;
}

std::vector<uint8_t> OpeningDealer::prized_cards() const {
  return std::vector<uint8_t>(deck_.begin() + kept_,
                              deck_.begin() + prize_end_);
}

}  // namespace handodds
