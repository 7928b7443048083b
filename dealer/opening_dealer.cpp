#include "dealer/opening_dealer.h"

#include <algorithm>
#include <cstring>

namespace handodds {

OpeningDealer::OpeningDealer(const DealPlan& plan)
    : plan_(plan),
      held_delta_(plan.held_delta.data()),
      prized_delta_(plan.prized_delta.data()),
      words_(plan.words),
      conditions_(plan.conditions.data()),
      line_first_(plan.line_first.data()),
      cards_(plan.cards),
      deck_storage_(plan.deck.begin(), plan.deck.end()),
      word_storage_(static_cast<size_t>(plan.words), 0),
      deck_(deck_storage_.data()),
      word_(word_storage_.data()),
      place_held_(static_cast<size_t>(plan.bottom_places), 0),
      place_after_(static_cast<size_t>(plan.bottom_places) + 1, 0),
      bottom_count_(static_cast<size_t>(plan.bottom_places), 0) {}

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
  std::fill(word_, word_ + words_, uint64_t{0});
  pos_ = 0;
  bot_ = cards_;
  for (int32_t i = plan_.hand; i > 0; --i) add(draw(rng), held_delta_);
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
    const uint64_t* d = held_delta_ + static_cast<size_t>(kind) * words_;
    for (int32_t w = 0; w < words_; ++w) {
      word_[w] -= static_cast<uint64_t>(x) * d[w];
    }
    const bool found = choose_bottom(place + 1, left - x, any);
    for (int32_t w = 0; w < words_; ++w) {
      word_[w] += static_cast<uint64_t>(x) * d[w];
    }
    if (found) return true;
  }
  return false;
}

// Puts the cards bottom_count_ chose on the bottom (of a kind, the first in
// the hand's order, which is random) and keeps the `keep` others in
// deck_[0, keep).
void OpeningDealer::put_on_bottom(int32_t keep) {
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
  bottomed_.assign(bottom, bottom + bottom_n);
  // The bottomed cards to the end of the array: the undealt cards behind
  // them have no order, so a rotation moves them out of the way.
  std::rotate(deck_ + keep, deck_ + hand, deck_ + cards_);
  pos_ = keep;
  bot_ = cards_ - bottom_n;
  std::fill(word_, word_ + words_, uint64_t{0});
  for (int32_t i = 0; i < keep; ++i) add(deck_[i], held_delta_);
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
    for (int32_t i = 0; i < hand; ++i) {
      ++place_held_[plan_.bottom_place[deck_[i]]];
    }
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

// Returns the question as judged after the last card came, or -1 when
// nothing asked for it since.
int32_t OpeningDealer::play_cards(Xoshiro256& rng) {
  const DealPlay* plays = plan_.plays.data();
  const size_t kinds = plan_.plays.size();
  for (;;) {
    int32_t chosen = -1;
    int32_t met = -1;  // the question, judged once it is needed
    for (size_t k = 0; k < kinds; ++k) {
      const DealPlay& play = plays[k];
      const uint32_t held = count(play.kind);
      if (play.each ? played_[k] >= held : held == 0 || played_[k] != 0) {
        continue;
      }
      if (!play.always) {
        if (met < 0) met = any_want() ? 1 : 0;
        if (met == 1) continue;
      }
      chosen = static_cast<int32_t>(k);
      break;
    }
    if (chosen < 0) return met;
    const DealPlay& play = plays[chosen];
    ++played_[chosen];
    if (!play.search) {
      for (int32_t n = std::min<int32_t>(play.amount, cards_ - pos_); n > 0;
           --n) {
        add(draw(rng), held_delta_);
      }
      continue;
    }
    // The search takes its cards from every undealt card, the bottomed
    // included, and then shuffles them all together.
    int32_t taken = 0;
    for (int32_t at = pos_; at < cards_ && taken < play.amount; ++at) {
      if (deck_[at] != play.target) continue;
      deck_[at] = deck_[pos_];
      deck_[pos_++] = play.target;
      add(play.target, held_delta_);
      ++taken;
    }
    bot_ = cards_;
  }
}

// Everything an opening calls is inlined into it, so that the generator's
// state stays in registers from the first card to the last.
#if defined(__GNUC__)
__attribute__((flatten))
#endif
bool OpeningDealer::deal(Xoshiro256& generator) {
  // The generator in a local, where the compiler can keep its state in
  // registers through the whole opening.
  Xoshiro256 rng = generator;
  mulligans_ = 0;
  redraws_ = 0;
  met_turns_ = 0;
  keep_met_ = false;
  bottomed_.clear();
  deal_hand(rng);
  if (plan_.mulligan == DealMulligan::kRedraw) {
    while (!any_keep()) {
      if (++redraws_ == kMostRedraws) {
        generator = rng;
        return false;
      }
      deal_hand(rng);
    }
    keep_met_ = true;
  } else if (plan_.mulligan == DealMulligan::kLondon) {
    london(rng);
  }
  kept_ = pos_;
  for (int32_t n = std::min(plan_.prizes, cards_ - pos_); n > 0; --n) {
    add(draw(rng), prized_delta_);
  }
  prize_end_ = pos_;
  std::fill(played_, played_ + 16, uint16_t{0});
  if (!plan_.plays.empty()) play_cards(rng);
  const int32_t turns = plan_.turns;
  for (int32_t t = 1; t <= turns; ++t) {
    if ((t >= 2 || plan_.on_the_draw) && pos_ < cards_)
      add(draw(rng), held_delta_);
    const int32_t met = plan_.plays.empty() ? -1 : play_cards(rng);
    if (t < turns) {
      if (met > 0 || (met < 0 && any_want())) met_turns_ |= 1u << (t - 1);
      continue;
    }
    wants_met_ = 0;
    const int32_t judged = std::min(plan_.wants, 64);
    for (int32_t w = 0; w < judged; ++w) {
      wants_met_ |= static_cast<uint64_t>(holds(w)) << w;
    }
    const bool last_met = wants_met_ != 0 || (plan_.wants > 64 && any_want());
    if (last_met) met_turns_ |= 1u << (t - 1);
  }
  generator = rng;
  return true;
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
