/*
 * Compiles a deck description into flat tables that count cards with word arithmetic. Cards become
 * numbered kinds (groups, then draw cards, then the rest), and a card adds one to the counter of
 * its kind and of the roles it belongs to. Counters that something reads get a slot, a lane of 8
 * or 16 bits in a few 64-bit words, and the conditions become lower and upper bounds in the same
 * lanes. The steps depend on their order: slots fix the lane width, which fixes the deltas, the
 * bounds and the shifts of the plays.
 */
#include "dealer/deal_plan.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace handodds {
namespace {

// A line's range on one counter, narrowed by each condition on it.
struct Range {
  uint32_t low = 0;
  uint32_t high = 0;
};

// An exact relation passes both tests and sets both ends. Conditions on one counter intersect: at
// least 2 and at most 3 leave 2 to 3, while at least 3 and at most 1 leave low above high, which
// no count meets.
void narrow(Range& r, DeckRelation relation, uint32_t count) {
  if (relation != DeckRelation::kAtMost) r.low = std::max(r.low, count);
  if (relation != DeckRelation::kAtLeast) r.high = std::min(r.high, count);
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
  // The named copies must not exceed the deck, or this goes negative and the cast below turns it
  // into a huge size. A deck of 40 with 10 named cards has 30 others.
  p.copies[other] = d.deck - named;
  for (int32_t k = 0; k < p.kinds; ++k) {
    p.deck.insert(p.deck.end(), static_cast<size_t>(p.copies[k]),
                  static_cast<uint8_t>(k));
  }

  // A kind's counter is its own number; a role's follows the kinds'.
  const auto kind_of = [&](const DeckRef& r) {
    // A role must not come here, as it would pass for the other cards; counter_of() sorts roles
    // out first.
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
  // Kind k's counters are adds[add_first[k]] up to, but not including, adds[add_first[k + 1]]; the
  // leading 0 makes that hold for the first kind too.
  p.add_first.push_back(0);
  for (int32_t k = 0; k < p.kinds; ++k) {
    p.adds.insert(p.adds.end(), adds[k].begin(), adds[k].end());
    p.add_first.push_back(static_cast<uint32_t>(p.adds.size()));
  }
  const auto counter_of = [&](const DeckCondition& c) {
    const int32_t counter = c.item == DeckItem::kRole
                                ? p.kinds + c.index
                                : kind_of(DeckRef{c.item, c.index});
    // Prized counters repeat the held ones, p.counters further on: with 5 counters, the prized
    // twin of 2 is 7. That half exists only when there are prizes, so a prized condition needs
    // them.
    return c.prized ? p.counters + counter : counter;
  };
  // Without keep lines the want lines are the keep rule, judged on the hand.
  const std::vector<DeckWant>& keeps = d.keeps.empty() ? d.wants : d.keeps;
  p.wants = static_cast<int32_t>(d.wants.size());
  p.keeps = static_cast<int32_t>(keeps.size());
  // The slots: first the counters the lines name, as they come, then those
  // the figures read (each group's cards held and prized, each role's held).
  // Nothing reads the rest (a draw or search card's own count, the other
  // cards', a role's prized), which have none and cost nothing.
  p.slot.assign(static_cast<size_t>(p.count_size), -1);
  int32_t slots = 0;
  int32_t named_slots = 0;
  for (const std::vector<DeckWant>* lines : {&d.wants, &keeps}) {
    for (const DeckWant& line : *lines) {
      for (const DeckCondition& c : line.conditions) {
        if (p.slot[counter_of(c)] < 0) p.slot[counter_of(c)] = slots++;
      }
    }
  }
  // The slots so far are those the lines name, so the bounds need only the words that cover them.
  named_slots = slots;
  for (int32_t c = 0; c < p.count_size; ++c) {
    const bool read = c < p.groups || (c >= p.kinds && c < p.counters) ||
                      (c >= p.counters && c < p.counters + p.groups);
    if (read && p.slot[c] < 0) p.slot[c] = slots++;
  }
  // The most each counter can count: its cards, and of them no more than
  // the prizes prized.
  std::vector<int32_t> most(static_cast<size_t>(p.count_size), 0);
  for (int32_t k = 0; k < p.kinds; ++k) {
    for (const uint32_t c : adds[k]) {
      most[c] += p.copies[k];
      if (d.prizes > 0) most[p.counters + c] += p.copies[k];
    }
  }
  int32_t largest = 0;
  for (int32_t c = 0; c < p.count_size; ++c) {
    if (c >= p.counters) most[c] = std::min(most[c], d.prizes);
    if (p.slot[c] >= 0) largest = std::max(largest, most[c]);
  }
  // The top bit of a lane stays free for comparing, so 8 bits hold values to 127, and 127 itself
  // is kept to mean no upper limit. A largest count of 126 still fits; 127 takes 16 bits.
  p.lane_bits = largest > 126 ? 16 : 8;
  p.lanes = 64 / p.lane_bits;
  p.lane_mask = (uint64_t{1} << p.lane_bits) - 1;
  for (int32_t l = 0; l < p.lanes; ++l) {
    p.lane_high |= uint64_t{1} << (l * p.lane_bits + p.lane_bits - 1);
  }
  // A bound past every count a lane can hold is the same as the lane's
  // largest value, which no count reaches.
  const uint32_t cap = (1u << (p.lane_bits - 1)) - 1;

  // Rounds up: 9 slots in lanes of 8 bits take 2 words.
  p.words = std::max(1, (slots + p.lanes - 1) / p.lanes);
  const size_t words = static_cast<size_t>(p.words);
  const auto one_at = [&](int32_t counter) {
    const int32_t s = p.slot[counter];
    return std::make_pair(static_cast<size_t>(s / p.lanes),
                          uint64_t{1} << (p.lane_bits * (s % p.lanes)));
  };
  // Each kind has a row of `words` words with a 1 in the lane of each counter it adds to, so
  // adding the row to packed counts raises them all together.
  p.held_delta.assign(static_cast<size_t>(p.kinds) * words, 0);
  p.prized_delta.assign(static_cast<size_t>(p.kinds) * words, 0);
  for (int32_t k = 0; k < p.kinds; ++k) {
    for (const uint32_t c : adds[k]) {
      const int32_t held = static_cast<int32_t>(c);
      if (p.slot[held] >= 0) {
        const auto at = one_at(held);
        p.held_delta[k * words + at.first] |= at.second;
      }
      const int32_t prized = p.counters + held;
      if (d.prizes > 0 && p.slot[prized] >= 0) {
        const auto at = one_at(prized);
        p.prized_delta[k * words + at.first] |= at.second;
      }
    }
  }

  p.line_words = (named_slots + p.lanes - 1) / p.lanes;
  const size_t line_words = static_cast<size_t>(p.line_words);
  for (const std::vector<DeckWant>* lines : {&d.wants, &keeps}) {
    for (const DeckWant& line : *lines) {
      std::vector<Range> ranges(line_words * p.lanes, Range{0, cap});
      for (const DeckCondition& c : line.conditions) {
        narrow(ranges[p.slot[counter_of(c)]], c.relation,
               std::min(static_cast<uint32_t>(c.count), cap));
      }
      for (size_t w = 0; w < line_words; ++w) {
        uint64_t low = 0;
        // With the top bit set, subtracting a count from its lane keeps that bit exactly when the
        // count is within the bound, and never borrows from the next lane: in 8 bits with a bound
        // of 3, 0x83 - 2 = 0x81 keeps it and 0x83 - 4 = 0x7F loses it.
        uint64_t high = p.lane_high;
        for (int32_t l = 0; l < p.lanes; ++l) {
          const Range& r = ranges[w * p.lanes + l];
          low |= uint64_t{r.low} << (l * p.lane_bits);
          high |= uint64_t{r.high} << (l * p.lane_bits);
        }
        p.line_bounds.push_back(low);
        p.line_bounds.push_back(high);
      }
    }
  }

  // Stays true while no want line limits a held count from above, so that holding one more card
  // cannot break a line already met.
  p.wants_grow = true;
  for (const DeckWant& line : d.wants) {
    for (const DeckCondition& c : line.conditions) {
      if (!c.prized && c.relation != DeckRelation::kAtLeast) {
        p.wants_grow = false;
      }
    }
  }

  p.play_delta.assign(static_cast<size_t>(p.kinds), 0);
  for (int32_t k = 0; k < cards; ++k) {
    const DeckDrawKind& kind = d.draws[k];
    DealPlay play;
    play.kind = static_cast<uint8_t>(p.groups + k);
    play.amount = static_cast<uint8_t>(kind.draws);
    play.search = kind.search();
    // A kind that does not search takes target 0 to keep the lookups below in range. A group has a
    // slot even if no line names it, because the figures read it.
    play.target = static_cast<uint8_t>(kind.search() ? kind.target : 0);
    const int32_t held = p.slot[play.target];
    play.held_word = held / p.lanes;
    play.held_shift = p.lane_bits * (held % p.lanes);
    if (d.prizes > 0) {
      const int32_t prized = p.slot[p.counters + play.target];
      play.prized_word = prized / p.lanes;
      play.prized_shift = p.lane_bits * (prized % p.lanes);
    }
    play.always = kind.always;
    play.each = kind.each;
    p.plays.push_back(play);
    // One byte for each draw card, so the eighth (k = 7) is the last that fits in the word.
    p.play_delta[play.kind] = uint64_t{1} << (8 * k);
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
    // The size before the push is the place this kind is about to take, which makes the two tables
    // inverses of each other.
    p.bottom_place[kind_of(r)] = static_cast<uint8_t>(p.place_kind.size());
    p.place_kind.push_back(kind_of(r));
  }
  p.bottom_places = static_cast<int32_t>(p.place_kind.size());
  return p;
}

}  // namespace handodds
