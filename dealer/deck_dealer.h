#ifndef HANDODDS_DEALER_DECK_DEALER_H_
#define HANDODDS_DEALER_DECK_DEALER_H_

// Openings of a deck description dealt at random, for the figures that exact
// counting cannot reach within its budget and for a page's sample hand.
//
// A batch is cut into chunks of kDealChunk openings; chunk i is dealt from
// its own generator, seeded from (seed, i) alone, and the chunks' tallies
// are added up. So a batch's figures depend on the description, the seed
// and the number of openings, never on the threads that dealt it.

#include <cstdint>
#include <vector>

#include "deck/deck_description.h"

namespace handodds {

inline constexpr uint64_t kDealChunk = uint64_t{1} << 16;

// How many openings ended each way.
struct DeckDealt {
  uint64_t openings = 0;
  uint64_t question = 0;        // any want line holds at the last turn
  std::vector<uint64_t> wants;  // each want line, at the last turn
  // For each group, the openings that hold exactly 0, 1, ... copies of it
  // at the end (an entry for every count up to its copies).
  std::vector<std::vector<uint64_t>> held;
  // The same for each role (its members' cards held together) and, with a
  // prize line, for each group's prized cards.
  std::vector<std::vector<uint64_t>> role_held;
  std::vector<std::vector<uint64_t>> prized;
  // For turns 1 .. T (one entry without a turn line): the question at the
  // end of that turn.
  std::vector<uint64_t> question_at_turn;
  // London: the openings kept after 0, 1, ... mulligans (hand + 1 entries).
  std::vector<uint64_t> mulligans;
  uint64_t keep_met = 0;  // with a mulligan: the hand kept met a keep line
  // Redraw: the openings whose first hand was shuffled back, and the hands
  // shuffled back in all.
  uint64_t first_hand_back = 0;
  uint64_t redraws = 0;
  // Redraw: whether the dealing gave up on an opening, having shuffled back
  // a million hands in a row; the counts are then of no use (a keep rule
  // that no hand meets, which exact counting would have refused).
  bool abandoned = false;

  // Adds another batch's counts of the same description.
  void add(const DeckDealt& other);
};

// Deals openings [first, first + count) of the description's stream for
// `seed` on up to `threads` threads. Requires a description
// read_deck_description() accepts, first a multiple of kDealChunk (a page
// deals a long batch a pass at a time) and threads >= 1.
DeckDealt deal_deck(const DeckDescription& d, uint64_t seed, uint64_t first,
                    uint64_t count, int threads);

// A card of a dealt opening: a group's, a draw or search card's (`card`,
// the index into DeckDescription::draws), or another card (both -1).
struct DealtCard {
  int32_t group = -1;
  int32_t card = -1;
};

// One opening as it was dealt, for a page's sample hand.
struct DealtOpening {
  std::vector<DealtCard> held;      // the hand kept, then the cards drawn
  std::vector<DealtCard> prized;    // the prizes
  std::vector<DealtCard> bottomed;  // put on the bottom by a mulligan
  int32_t mulligans = 0;            // London mulligans taken
  int32_t redraws = 0;              // hands shuffled back by a redraw
  bool question = false;            // at the last turn
  std::vector<bool> question_at_turn;
};

// The first opening of deal_deck(d, seed, 0, ...), the same cards. Requires
// a description read_deck_description() accepts.
DealtOpening deal_opening(const DeckDescription& d, uint64_t seed);

}  // namespace handodds

#endif  // HANDODDS_DEALER_DECK_DEALER_H_
