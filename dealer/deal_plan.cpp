#include "dealer/deal_plan.h"

#include <algorithm>
#include <vector>

namespace handodds {
namespace {

DealCondition range_of(uint16_t counter, DeckRelation relation, int32_t count) {
  // Counts stay below 256, and a condition's count is compared in 32 bits,
  // so a `>=` beyond any count a hand can reach never holds, and a `<=`
  // beyond it always does.
  DealCondition c;
  c.counter = counter;
  c.word = static_cast<uint16_t>(counter / 8);
  c.shift = 8u * (counter % 8u);
  const uint32_t n = static_cast<uint32_t>(count);
  switch (relation) {
    case DeckRelation::kAtLeast:
      c.low = n;
      c.span = ~uint32_t{0} - n;
      break;
    case DeckRelation::kAtMost:
      c.low = 0;
      c.span = n;
      break;
    case DeckRelation::kExactly:
      c.low = n;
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

  // A kind's counter is its own number; a role's follows the kinds'.
  const auto kind_of = [&](const DeckRef& r) {
    return r.item == DeckItem::kGroup  ? r.index
           : r.item == DeckItem::kCard ? p.groups + r.index
                                       : other;
  };
  p.counters = p.kinds + static_cast<int32_t>(d.roles.size());
  p.count_size = d.prizes > 0 ? 2 * p.counters : p.counters;
  std::vector<std::vector<uint32_t>> adds(static_cast<size_t>(p.kinds));
  for (int32_t k = 0; k < p.kinds; ++k) {
    adds[k].push_back(static_cast<uint32_t>(k));
  }
  for (size_t r = 0; r < d.roles.size(); ++r) {
    for (const DeckRef& member : d.roles[r].members) {
      adds[kind_of(member)].push_back(static_cast<uint32_t>(p.kinds + r));
    }
  }
  p.add_first.push_back(0);
  for (int32_t k = 0; k < p.kinds; ++k) {
    p.adds.insert(p.adds.end(), adds[k].begin(), adds[k].end());
    p.add_first.push_back(static_cast<uint32_t>(p.adds.size()));
  }
  p.words = (p.count_size + 7) / 8;
  const size_t words = static_cast<size_t>(p.words);
  p.held_delta.assign(static_cast<size_t>(p.kinds) * words, 0);
  p.prized_delta.assign(static_cast<size_t>(p.kinds) * words, 0);
  for (int32_t k = 0; k < p.kinds; ++k) {
    for (const uint32_t c : adds[k]) {
      p.held_delta[k * words + c / 8] |= uint64_t{1} << (8 * (c % 8));
      if (d.prizes > 0) {
        const uint32_t at = c + static_cast<uint32_t>(p.counters);
        p.prized_delta[k * words + at / 8] |= uint64_t{1} << (8 * (at % 8));
      }
    }
  }

  const auto counter_of = [&](const DeckCondition& c) {
    const int32_t counter = c.item == DeckItem::kRole
                                ? p.kinds + c.index
                                : kind_of(DeckRef{c.item, c.index});
    return static_cast<uint16_t>(c.prized ? p.counters + counter : counter);
  };
  p.line_first.push_back(0);
  const auto add_lines = [&](const std::vector<DeckWant>& lines) {
    for (const DeckWant& line : lines) {
      for (const DeckCondition& c : line.conditions) {
        p.conditions.push_back(range_of(counter_of(c), c.relation, c.count));
      }
      p.line_first.push_back(static_cast<uint32_t>(p.conditions.size()));
    }
  };
  add_lines(d.wants);
  p.wants = static_cast<int32_t>(d.wants.size());
  // Without keep lines the want lines are the keep rule, judged on the hand.
  const std::vector<DeckWant>& keeps = d.keeps.empty() ? d.wants : d.keeps;
  add_lines(keeps);
  p.keeps = static_cast<int32_t>(keeps.size());

  for (int32_t k = 0; k < cards; ++k) {
    const DeckDrawKind& kind = d.draws[k];
    DealPlay play;
    play.kind = static_cast<uint8_t>(p.groups + k);
    play.amount = static_cast<uint8_t>(kind.draws);
    play.search = kind.search();
    play.target = static_cast<uint8_t>(kind.search() ? kind.target : 0);
    play.always = kind.always;
    play.each = kind.each;
    p.plays.push_back(play);
  }

  p.turns = std::max(d.turn, 1);
  p.on_the_draw = d.on_the_draw;
  p.prizes = d.prizes;
  p.mulligan = d.mulligan == DeckMulligan::kLondon   ? DealMulligan::kLondon
               : d.mulligan == DeckMulligan::kRedraw ? DealMulligan::kRedraw
                                                     : DealMulligan::kNone;
  p.smallest = d.smallest;
  p.free = d.free;

  // Every kind has its own place in the bottom order.
  p.bottom_place.assign(static_cast<size_t>(p.kinds), 0);
  for (const DeckRef& r : bottom_order(d)) {
    p.bottom_place[kind_of(r)] = static_cast<uint8_t>(p.place_kind.size());
    p.place_kind.push_back(kind_of(r));
  }
  p.bottom_places = static_cast<int32_t>(p.place_kind.size());
  return p;
}

}  // namespace handodds
