#ifndef HANDODDS_ODDS_EXACT_TABLE_H_
#define HANDODDS_ODDS_EXACT_TABLE_H_

// The table of a deck's exact odds, one row per target count: what
// handodds-exact prints for a deck and what the page draws, from one place.

#include <array>
#include <cstdint>
#include <vector>

#include "odds/exact_odds.h"
#include "odds/report.h"

namespace handodds {

// The seven figures of one target count, as fractions and as percentages.
struct ExactRow {
  int32_t targets = 0;
  ExactOdds odds;
  std::array<double, kReportLines> percentages{};
};

// The exact odds of `targets` target cards in a deck of `deck`. Requires
// batch_parameters_valid(deck, targets).
ExactRow exact_row(int32_t deck, int32_t targets);

// Whether a percentage prints as 100: every target count after the first
// one that does prints the same, so the table stops there.
bool prints_as_certain(double percentage);

// Every target count the deck allows, from its fewest, up to the first
// whose odds of at least one target card print as certain. Requires
// deck_size_allowed(deck).
std::vector<ExactRow> exact_table(int32_t deck);

}  // namespace handodds

#endif  // HANDODDS_ODDS_EXACT_TABLE_H_
