#ifndef HANDODDS_DEALER_DEAL_PLAN_H_
#define HANDODDS_DEALER_DEAL_PLAN_H_

// A deck description compiled once into flat data for dealing: each card a
// small kind number, each counted thing a counter, the conditions a table of
// ranges on the counters, the cards that are played a short list.

#include <cstdint>
#include <vector>

#include "deck/deck_description.h"

namespace handodds {

enum class DealMulligan { kNone, kLondon, kRedraw };

// Up to this many words of counters, a dealer keeps them in registers.
inline constexpr int32_t kDealFixedWords = 4;

// A draw or search card as the dealer plays it.
struct DealPlay {
  uint8_t kind = 0;    // the card's own kind
  uint8_t amount = 0;  // cards drawn, or cards of the target taken
  uint8_t target = 0;  // a search card's group (a kind); unused for a draw
  // A search card's target held and, with prizes, prized: the word and
  // shift of their lanes (below), so that the search stops once it has
  // every undealt one.
  int32_t held_word = 0;
  int32_t held_shift = 0;
  int32_t prized_word = 0;
  int32_t prized_shift = 0;
  bool search = false;
  bool always = false;
  bool each = false;
};

struct DealPlan {
  int32_t cards = 0;  // the deck
  int32_t hand = 0;
  // Kinds: 0 .. groups-1 the groups, then the draw and search cards in their
  // order, then the other cards, so kinds = groups + plays.size() + 1.
  int32_t groups = 0;
  int32_t kinds = 0;
  std::vector<uint8_t> deck;    // every card's kind, `cards` of them
  std::vector<int32_t> copies;  // of each kind
  // Counters: one for each kind (its cards held), then one for each role.
  // With prizes a second block of as many counts the prized cards, counter
  // `counters + c` for counter c.
  int32_t counters = 0;
  int32_t count_size = 0;  // counters, or twice that with prizes
  // The counters a card of each kind adds one to: adds[add_first[k] ..
  // add_first[k + 1]).
  std::vector<uint32_t> add_first;
  std::vector<uint32_t> adds;
  // Each counter has a slot, a lane of `lane_bits` bits (8, or 16 where a
  // counter could pass 126) in one of `words` 64-bit words, lane s % lanes
  // of word s / lanes: slot[c] for counter c, -1 for one nothing reads
  // (see compile_plan()). The counters a condition names come first, so that
  // judging looks at the first `line_words` words alone. A card of kind k adds
  // its word of ones to each word, held or prized: held_delta[k * words + w],
  // whatever roles it has.
  int32_t lane_bits = 8;
  int32_t lanes = 8;
  uint64_t lane_high = 0;  // each lane's top bit
  uint64_t lane_mask = 0;  // the lowest lane's bits
  std::vector<int32_t> slot;
  int32_t words = 0;
  std::vector<uint64_t> held_delta;
  std::vector<uint64_t> prized_delta;
  // The held cards of each draw and search card are also byte j of one more
  // word, for play j: play_delta[k] is what a card of kind k adds to it.
  std::vector<uint64_t> play_delta;
  // The want lines, then the keep lines (the want lines again when the
  // description has no keep line), as a range on every lane of the first
  // `line_words` words: line i holds when each lane's count n of word w has
  // the low bound's lane <= n <= the high bound's lane, the bounds being
  // line_bounds[2 * (i * line_words + w)] and the one after it. Every lane
  // and every bound stays below the lane's top bit, so that one subtraction
  // a word compares them all (the high bounds are kept with the top bits
  // set, ready for it). The counters the lines name come first, so
  // line_words is often one.
  int32_t line_words = 0;
  std::vector<uint64_t> line_bounds;
  int32_t wants = 0;
  int32_t keeps = 0;
  // No want line bounds a count of cards held from above, so that once one
  // holds, more cards coming to the hand never undo it.
  bool wants_grow = false;
  std::vector<DealPlay> plays;  // tried in this order
  int32_t turns = 1;            // the question is judged after each
  bool on_the_draw = false;
  int32_t prizes = 0;
  DealMulligan mulligan = DealMulligan::kNone;
  int32_t smallest = 0;
  bool free = false;
  // A London mulligan's bottom order: each kind's place in it, and the kind
  // at each place. Of the cards of one kind the first in the hand go, which
  // is as good as a choice by chance: the hand came in a random order.
  std::vector<uint8_t> bottom_place;
  int32_t bottom_places = 0;
  std::vector<int32_t> place_kind;
};

// Requires a description read_deck_description() accepts (or one built to
// the same rules).
DealPlan compile_plan(const DeckDescription& d);

}  // namespace handodds

#endif  // HANDODDS_DEALER_DEAL_PLAN_H_
