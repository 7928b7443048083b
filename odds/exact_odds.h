#ifndef HANDODDS_ODDS_EXACT_ODDS_H_
#define HANDODDS_ODDS_EXACT_ODDS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "odds/report.h"

namespace handodds {

// The odds of a deck as exact fractions over one denominator, for a fairly
// shuffled deck: every card equally likely at every draw. The deck and the
// extra-draw rule are those of the simulation: `target_count` target cards
// and one extra-draw card (none when the target cards fill the deck), an
// opening hand of six cards, and three more cards from the rest when the
// opening hand holds the extra-draw card and no target card.
struct ExactOdds {
  // In report order: at least one target card, then exactly one to six.
  std::array<uint64_t, kReportLines> numerators{};
  uint64_t denominator = 1;
};

// Requires batch_parameters_valid(deck_size, target_count). A target count
// of deck_size or more makes every card a target card.
ExactOdds exact_odds(int32_t deck_size, int32_t target_count);

// 100 * numerator / denominator rounded once, to the nearest double (ties
// to even). Requires denominator > 0.
double exact_percentage(uint64_t numerator, uint64_t denominator);

// The seven percentages of exact odds, each by exact_percentage(), ready
// for format_report_lines().
std::array<double, kReportLines> exact_percentages(const ExactOdds& odds);

// exact_percentages() of exact_odds(deck_size, target_count).
std::array<double, kReportLines> exact_percentages(int32_t deck_size,
                                                   int32_t target_count);

// numerator / denominator * scale rounded to the nearest whole number, a
// half rounded up. Requires numerator <= denominator, 0 < denominator <
// 2^60 and scale < 2^60.
uint64_t nearest_multiple(uint64_t numerator, uint64_t denominator,
                          uint64_t scale);

// A percentage written as a decimal number, kept exactly as written: its
// whole part and the digits after the point ('0' to '9', as many as given).
// Its value is whole + 0.decimals per cent.
struct DecimalPercent {
  int32_t whole = 0;
  std::string decimals;
};

// Whether 100 * numerator / denominator is p or more, decided exactly: the
// quotient's decimal digits are worked out one at a time by long division
// and compared with p's, so any number of digits in p is compared exactly.
// Requires numerator <= denominator, 0 < denominator < 2^60.
bool percentage_at_least(uint64_t numerator, uint64_t denominator,
                         const DecimalPercent& p);

// The fewest target cards, from min_target_count(deck_size) up to
// kMaxTargetCount, whose exact odds of at least one target card are p or
// more; none when no count reaches p. Requires deck_size_allowed(deck_size).
std::optional<int32_t> fewest_targets_reaching(int32_t deck_size,
                                               const DecimalPercent& p);

}  // namespace handodds

#endif  // HANDODDS_ODDS_EXACT_ODDS_H_
