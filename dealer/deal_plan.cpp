#include "dealer/deal_plan.h"

#include <algorithm>

namespace handodds {
namespace {

DealCondition range_of(uint16_t counter, DeckRelation relation, int32_t count) {
  // A count beyond any a hand can reach still compares rightly: counts stay
  // below 256, so a `>=` past 255 can never hold and a `<=` past it always.
  DealCondition c;
  c.counter = counter;
  const int32_t n = std::min(count, 255);
  switch (relation) {
    case DeckRelation::kAtLeast:
      if (count > 255) {
        c.low = 255;  // 255 - low = 0 with low 255: holds only at 255,
        c.span = 0;   // which no hand reaches
      } else {
        c.low = static_cast<uint8_t>(n);
        c.span = static_cast<uint8_t>(255 - n);
      }
      break;
    case DeckRelation::kAtMost:
      c.low = 0;
      c.span = static_cast<uint8_t>(n);
      break;
    case DeckRelation::kExactly:
      c.low = static_cast<uint8_t>(n);
      c.span = 0;
      break;
  }
  return c;
}

}  // namespace

DealPlan compile_plan(const DeckDescription& d) {
  DealPlan p;
  p.cards = d.deck;
  p.hand = d.hand;
  p.groups = static_cast<int32_t>(d.groups.size());
  const int32_t cards = static_cast<int32_t>(d.draws.size());
  const int32_t other = p.groups + cards;
  p.kinds = other + 1;
  p.copies.assign(static_cast<size_t>(p.kinds), 0);
  for (int32_t g = 0; g < p.groups; ++g) p.copies[g] = d.groups[g].copies;
  for (int32_t k = 0; k < cards; ++k)
    p.copies[p.groups + k] = d.draws[k].copies;
  int32_t named = 0;
  for (int32_t k = 0; k < other; ++k) named += p.copies[k];
  p.copies[other] = d.deck - named;
  for (int32_t k = 0; k < p.kinds; ++k) {
    p.deck.insert(p.deck.end(), static_cast<size_t>(p.copies[k]),
                  static_cast<uint8_t>(k));
  }

  p.counters = p.kinds;
  p.count_size = p.counters;
  p.add_first.push_back(0);
  for (int32_t k = 0; k < p.kinds; ++k) {
    p.adds.push_back(static_cast<uint16_t>(k));
    p.add_first.push_back(static_cast<uint16_t>(p.adds.size()));
  }

  p.line_first.push_back(0);
  for (const DeckWant& want : d.wants) {
    for (const DeckCondition& c : want.conditions) {
      p.conditions.push_back(
          range_of(static_cast<uint16_t>(c.group), c.relation, c.count));
    }
    p.line_first.push_back(static_cast<uint32_t>(p.conditions.size()));
  }
  p.wants = static_cast<int32_t>(d.wants.size());
  p.keeps = 0;

  for (int32_t k = 0; k < cards; ++k) {
    const DeckDrawKind& kind = d.draws[k];
    DealPlay play;
    play.kind = static_cast<uint8_t>(p.groups + k);
    play.amount = static_cast<uint8_t>(kind.draws);
    play.always = kind.always;
    play.each = kind.each;
    p.plays.push_back(play);
  }

  // Without a mulligan nothing goes to the bottom; every kind a place of
  // its own keeps the tables whole.
  p.bottom_places = p.kinds;
  for (int32_t k = 0; k < p.kinds; ++k) {
    p.bottom_place.push_back(static_cast<uint8_t>(k));
    p.place_kind.push_back(k);
  }
  return p;
}

}  // namespace handodds
