#ifndef HANDODDS_DECK_DECK_VARY_H_
#define HANDODDS_DECK_DECK_VARY_H_

// The deck builder's view: the odds of the question as one group's copies
// change, its copies taking the place of other cards.

#include <cstdint>
#include <optional>
#include <vector>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/exact_fraction.h"
#include "odds/exact_odds.h"

namespace handodds {

// The most copies `group` can have in place of other cards: its own and
// every card in no group and no draw card.
int32_t most_copies(const DeckDescription& d, int32_t group);

// `d` with `copies` copies of `group`, the other cards making up the rest.
// Requires 0 <= copies <= most_copies(d, group).
DeckDescription with_copies(const DeckDescription& d, int32_t group,
                            int32_t copies);

struct DeckVaryRow {
  int32_t copies = 0;
  ExactFraction question;
};

struct DeckVarying {
  bool ok = false;
  std::vector<DeckVaryRow> rows;  // when ok
  DeckRefusal refusal;            // when not: kTooComplex
  std::optional<int32_t> fewest;  // fewest_copies_reaching() alone
};

// A row for every count of `group` from 0 up to the first whose odds print
// as 100.000000 (every count after it would print the same or the deck has
// no other card left) or most_copies(). The states of all the rows together
// are bounded by `max_states`.
DeckVarying vary_group(const DeckDescription& d, int32_t group,
                       int64_t max_states = kDeckMaxStates);

// The fewest copies of `group`, from 0 to most_copies(), whose odds of the
// question are p per cent or more, decided exactly; `fewest` is empty when
// no count reaches p.
DeckVarying fewest_copies_reaching(const DeckDescription& d, int32_t group,
                                   const DecimalPercent& p,
                                   int64_t max_states = kDeckMaxStates);

}  // namespace handodds

#endif  // HANDODDS_DECK_DECK_VARY_H_
