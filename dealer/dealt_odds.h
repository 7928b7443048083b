#ifndef HANDODDS_DEALER_DEALT_ODDS_H_
#define HANDODDS_DEALER_DEALT_ODDS_H_

// Dealt counts read as the figures exact counting gives, so that the
// console and the page show a dealt answer as they show a counted one.

#include <cstdint>

#include "dealer/deck_dealer.h"
#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/exact_fraction.h"

namespace handodds {

// hits / openings, reduced. Requires openings >= 1.
ExactFraction dealt_share(uint64_t hits, uint64_t openings);

// The dealt counts as the figures of the exact report: each a share of the
// openings (a distribution up to its largest count dealt).
DeckOdds dealt_odds(const DeckDescription& d, const DeckDealt& dealt);

}  // namespace handodds

#endif  // HANDODDS_DEALER_DEALT_ODDS_H_
