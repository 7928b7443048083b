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

// A condition holds when (uint32_t)(count - low) <= span: `>= A` is low A
// with span 2^32 - 1 - A, `<= B` low 0 with span B, `= C` low C with span 0.
// The count is byte `shift / 8` of counter word `word`.
struct DealCondition {
  uint16_t counter = 0;
  uint16_t word = 0;
  uint32_t shift = 0;
  uint32_t low = 0;
  uint32_t span = 0;
};

// A draw or search card as the dealer plays it.
struct DealPlay {
  uint8_t kind = 0;    // the card's own kind
  uint8_t amount = 0;  // cards drawn, or cards of the target taken
  uint8_t target = 0;  // a search card's group (a kind); unused for a draw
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
  // The counters packed a byte each into `words` 64-bit words (no count
  // passes 200, so no byte carries into the next), and what a card of kind
  // k adds to word w, held or prized: held_delta[k * words + w].
  int32_t words = 0;
  std::vector<uint64_t> held_delta;
  std::vector<uint64_t> prized_delta;
  // The want lines, then the keep lines (the want lines again when the
  // description has no keep line); line i is conditions[line_first[i] ..
  // line_first[i + 1]).
  std::vector<DealCondition> conditions;
  std::vector<uint32_t> line_first;
  int32_t wants = 0;
  int32_t keeps = 0;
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
