/*
 * Deals a batch of openings in chunks shared among threads, and single openings for display. The
 * description is compiled once into a plan that the chunks only read; each chunk has its own
 * dealer, generator and empty tally, fills the tally without locking, and adds it to the total
 * under a mutex. The chunks' sums do not depend on the order they finish in, so neither does the
 * result. A single opening takes the same plan and dealer, then has its kinds turned back into
 * groups and cards.
 */
#include "dealer/deck_dealer.h"

#include <algorithm>
#include <mutex>

#include "dealer/deal_plan.h"
#include "dealer/deal_random.h"
#include "dealer/opening_dealer.h"
#include "dealer/padded_buffer.h"
#include "threads/work_queue.h"

namespace handodds {
namespace {

// Sizes every list from the plan, one entry for each count from 0 to the most possible.
// deal_into() and add() index by these sizes without checking, so tallies added together must come
// from the same description.
DeckDealt empty_tally(const DealPlan& plan) {
  DeckDealt t;
  t.wants.assign(static_cast<size_t>(plan.wants), 0);
  for (int32_t g = 0; g < plan.groups; ++g) {
    t.held.emplace_back(static_cast<size_t>(plan.copies[g]) + 1, 0);
  }
  for (int32_t r = 0; r < plan.counters - plan.kinds; ++r) {
    int32_t copies = 0;  // every card of every member, the most it can hold
    for (int32_t k = 0; k < plan.kinds; ++k) {
      for (uint32_t a = plan.add_first[k]; a < plan.add_first[k + 1]; ++a) {
        // Role r is counter kinds + r. Members with 24 and 4 copies give its list 29 entries, for
        // 0 to 28 cards.
        if (plan.adds[a] == static_cast<uint32_t>(plan.kinds + r))
          copies += plan.copies[k];
      }
    }
    t.role_held.emplace_back(static_cast<size_t>(copies) + 1, 0);
  }
  if (plan.prizes > 0) {
    for (int32_t g = 0; g < plan.groups; ++g) {
      // A group can have no more cards prized than there are prizes: 12 copies and 4 prizes need
      // only the counts 0 to 4.
      t.prized.emplace_back(
          static_cast<size_t>(std::min(plan.copies[g], plan.prizes)) + 1, 0);
    }
  }
  t.question_at_turn.assign(static_cast<size_t>(plan.turns), 0);
  t.mulligans.assign(static_cast<size_t>(plan.hand) + 1, 0);
  return t;
}

// Bounds the pattern table of deal_into() at 2^10 = 1024 counts.
constexpr int32_t kPatternBits = 10;

// Deals `count` openings from `rng` into `t`. Requires count <= kDealChunk.
// The distributions are tallied in one flat array while dealing (a counter
// and where its counts start), which the compiler keeps in registers better
// than the vectors of vectors they are handed out in.
void deal_into(const DealPlan& plan, OpeningDealer& dealer, Xoshiro256& rng,
               uint64_t count, DeckDealt& t) {
  // Parallel lists: lists[i] is the distribution that counter counters[i] feeds. Roles follow the
  // kinds, and prized counts start at plan.counters, the second block.
  std::vector<std::vector<uint64_t>*> lists;
  std::vector<int32_t> counters;
  for (int32_t g = 0; g < plan.groups; ++g) {
    lists.push_back(&t.held[g]);
    counters.push_back(g);
  }
  for (size_t r = 0; r < t.role_held.size(); ++r) {
    lists.push_back(&t.role_held[r]);
    counters.push_back(plan.kinds + static_cast<int32_t>(r));
  }
  for (size_t g = 0; g < t.prized.size(); ++g) {
    lists.push_back(&t.prized[g]);
    counters.push_back(plan.counters + static_cast<int32_t>(g));
  }
  // Where each list starts in the flat tally: lists of 10, 7 and 6 entries start at 0, 10 and 17,
  // with 23 entries in all.
  std::vector<uint32_t> first;
  uint32_t size = 0;
  for (const std::vector<uint64_t>* list : lists) {
    first.push_back(size);
    size += static_cast<uint32_t>(list->size());
  }
  // Each tracked counter's word and shift.
  std::vector<int32_t> word;
  std::vector<uint32_t> shift;
  for (const int32_t c : counters) {
    // Every counter tallied here needs a slot, not -1. With 8 lanes of 8 bits, slot 10 is word 1,
    // shift 16.
    const int32_t s = plan.slot[c];
    word.push_back(s / plan.lanes);
    shift.push_back(static_cast<uint32_t>(plan.lane_bits * (s % plan.lanes)));
  }
  // 32-bit counts: enough for a chunk, and stores the compiler knows do
  // not touch the dealer's 64-bit counters, which it may then keep in
  // registers. Padded: another thread's data on the same cache line would
  // halve both threads' speed.
  PaddedBuffer<uint32_t> tally(size, 0);
  PaddedBuffer<uint32_t> turn_tally(static_cast<size_t>(plan.turns), 0);
  PaddedBuffer<uint32_t> want_tally(static_cast<size_t>(plan.wants), 0);
  PaddedBuffer<uint32_t> mulligans(t.mulligans.size(), 0);
  const size_t tracked = counters.size();
  const int32_t turns = plan.turns;
  // With few turns and want lines, each opening's turns met and lines met
  // are one pattern of bits, counted in one add and read apart at the end.
  const bool patterned = turns + plan.wants <= kPatternBits;
  // One count for each combination of bits, so 2 turns and 3 want lines take 32. Left empty when
  // not patterned, which makes the unpacking loop below do nothing.
  PaddedBuffer<uint32_t> pattern(
      patterned ? size_t{1} << (turns + plan.wants) : 0, 0);
  const bool by_lane = plan.lane_bits == 8 && plan.words <= kDealFixedWords;
  PaddedBuffer<uint32_t> lane_tally(
      by_lane ? static_cast<size_t>(plan.words) * 8 * kLaneCounts : 0, 0);
  // Holds only pointers into the buffers above, so those must stay in place until the counts have
  // been read back. A null by_lane or pattern marks a layout not in use.
  DealTally tally_of;
  tally_of.by_lane = by_lane ? lane_tally.data() : nullptr;
  tally_of.counts = tally.data();
  tally_of.first = first.data();
  tally_of.word = word.data();
  tally_of.shift = shift.data();
  tally_of.tracked = tracked;
  tally_of.pattern = patterned ? pattern.data() : nullptr;
  tally_of.turn_met = turn_tally.data();
  tally_of.want_met = want_tally.data();
  tally_of.mulligans = mulligans.data();
  // Fewer openings than asked for means the dealer gave up; t.openings then grows only by those
  // dealt.
  const uint64_t dealt = dealer.deal_many(rng, count, tally_of);
  if (dealt < count) t.abandoned = true;
  t.keep_met += tally_of.keep_met;
  t.first_hand_back += tally_of.first_hand_back;
  t.redraws += tally_of.redraws;
  for (size_t m = 0; m < t.mulligans.size(); ++m)
    t.mulligans[m] += mulligans[m];
  for (size_t i = 0; i < tracked; ++i) {
    // By lane, a counter's counts start at its slot times kLaneCounts; otherwise at its place in
    // the flat tally. Either way only as many are read as the distribution has entries.
    const uint32_t* counts =
        by_lane ? &lane_tally[static_cast<size_t>(plan.slot[counters[i]]) *
                              kLaneCounts]
                : &tally[first[i]];
    for (size_t c = 0; c < lists[i]->size(); ++c) (*lists[i])[c] += counts[c];
  }
  // The low bits of p are the turns, the bits above them the want lines. With 2 turns and 3 want
  // lines, p = 10 (binary 01010) adds its count to turn_tally[1] and want_tally[1].
  for (size_t p = 0; p < pattern.size(); ++p) {
    for (int32_t turn = 0; turn < turns; ++turn) {
      turn_tally[turn] += static_cast<uint32_t>(p >> turn & 1u) * pattern[p];
    }
    for (int32_t w = 0; w < plan.wants; ++w) {
      want_tally[w] +=
          static_cast<uint32_t>(p >> (turns + w) & 1u) * pattern[p];
    }
  }
  for (int32_t turn = 0; turn < turns; ++turn) {
    t.question_at_turn[turn] += turn_tally[turn];
  }
  // The overall question is the one judged at the last turn, so the plan must have at least one
  // turn.
  t.question += turn_tally[turns - 1];
  for (int32_t w = 0; w < plan.wants; ++w) t.wants[w] += want_tally[w];
  t.openings += dealt;
}

// Undoes the plan's numbering of kinds. With 3 groups and 2 draw or search cards there are 6
// kinds: kind 1 is group 1, kind 4 is card 1, and kind 5, the other cards, leaves both at -1.
DealtCard card_of(const DealPlan& plan, uint16_t kind) {
  DealtCard c;
  if (kind < plan.groups) {
    c.group = kind;
  } else if (kind < plan.kinds - 1) {
    c.card = kind - plan.groups;
  }
  return c;
}

std::vector<DealtCard> cards_of(const DealPlan& plan,
                                const std::vector<uint16_t>& kinds) {
  std::vector<DealtCard> cards;
  for (const uint16_t k : kinds) cards.push_back(card_of(plan, k));
  return cards;
}

}  // namespace

// The loops run over this tally's sizes, so the other's lists must be at least as long. Takes no
// lock itself; deal_deck() holds one around it. Once set, `abandoned` stays set.
void DeckDealt::add(const DeckDealt& o) {
  openings += o.openings;
  question += o.question;
  for (size_t i = 0; i < wants.size(); ++i) wants[i] += o.wants[i];
  for (size_t g = 0; g < held.size(); ++g) {
    for (size_t c = 0; c < held[g].size(); ++c) held[g][c] += o.held[g][c];
  }
  for (size_t r = 0; r < role_held.size(); ++r) {
    for (size_t c = 0; c < role_held[r].size(); ++c) {
      role_held[r][c] += o.role_held[r][c];
    }
  }
  for (size_t g = 0; g < prized.size(); ++g) {
    for (size_t c = 0; c < prized[g].size(); ++c)
      prized[g][c] += o.prized[g][c];
  }
  keep_met += o.keep_met;
  for (size_t i = 0; i < question_at_turn.size(); ++i) {
    question_at_turn[i] += o.question_at_turn[i];
  }
  for (size_t i = 0; i < mulligans.size(); ++i) mulligans[i] += o.mulligans[i];
  abandoned |= o.abandoned;
  first_hand_back += o.first_hand_back;
  redraws += o.redraws;
}

DeckDealt deal_deck(const DeckDescription& d, uint64_t seed, uint64_t first,
                    uint64_t count, int threads) {
  const DealPlan plan = compile_plan(d);
  DeckDealt total = empty_tally(plan);
  const uint64_t first_chunk = first / kDealChunk;
  // Rounded up, so that a remainder gets a short chunk: 65541 openings make two chunks, the second
  // of 5. A count of zero makes none and returns the empty tally.
  const uint64_t chunks = (count + kDealChunk - 1) / kDealChunk;
  std::mutex adding;
  // The work queue counts its items in int; a batch of more chunks than that
  // is dealt as several.
  constexpr uint64_t kMostItems = uint64_t{1} << 30;
  for (uint64_t done = 0; done < chunks;) {
    const uint64_t items = std::min(chunks - done, kMostItems);
    share_work(threads, static_cast<int>(items), [&](int item) {
      // `item` counts from the start of this round, `chunk` from the start of the batch.
      const uint64_t chunk = done + static_cast<uint64_t>(item);
      const uint64_t openings =
          std::min(kDealChunk, count - chunk * kDealChunk);
      OpeningDealer dealer(plan);
      // Numbered from the start of the seed's stream, not of this batch, so that a pass starting
      // at a later chunk deals what one long batch would deal there. This is why `first` must be a
      // multiple of kDealChunk.
      Xoshiro256 rng = Xoshiro256::stream(seed, first_chunk + chunk);
      DeckDealt t = empty_tally(plan);
      deal_into(plan, dealer, rng, openings, t);
      // Only the merge is locked. An abandoned chunk is added too, which carries its flag into the
      // total.
      const std::lock_guard<std::mutex> lock(adding);
      total.add(t);
      return !t.abandoned;
    });
    done += items;
  }
  return total;
}

DealtOpening deal_opening(const DeckDescription& d, uint64_t seed) {
  const DealPlan plan = compile_plan(d);
  OpeningDealer dealer(plan);
  // Stream 0 is the generator of a batch's first chunk, which makes this that batch's first
  // opening.
  Xoshiro256 rng = Xoshiro256::stream(seed, 0);
  dealer.deal(rng);
  DealtOpening o;
  o.held = cards_of(plan, dealer.held_cards());
  o.prized = cards_of(plan, dealer.prized_cards());
  o.bottomed = cards_of(plan, dealer.bottomed_cards());
  o.mulligans = dealer.mulligans();
  o.redraws = dealer.redraws();
  o.question = dealer.question();
  // Bit t of met_turns() is turn t + 1: binary 10 over two turns gives false, then true.
  for (int32_t t = 0; t < plan.turns; ++t) {
    o.question_at_turn.push_back((dealer.met_turns() >> t) & 1u);
  }
  return o;
}

}  // namespace handodds
