#ifndef HANDODDS_EXACT_IO_DECK_REPORT_H_
#define HANDODDS_EXACT_IO_DECK_REPORT_H_

// handodds-exact --deck's output: the odds of a description as text or
// comma-separated values, the --vary table, and the English wording of a
// refused description.

#include <cstdint>
#include <string>
#include <vector>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "exact_io/exact_output.h"

namespace handodds {

// The question's odds (with a turn line, its odds at the end of each
// turn), each want line's, the mulligan's figures, then each group's and
// each role's odds of holding exactly 0, 1, 2, ... at the end and each
// group's of so many prized: a per cent figure with six decimals in front,
// its label behind, and with `fractions` the exact fraction last.
std::string format_deck_report(const DeckDescription& d, const DeckOdds& odds,
                               bool fractions);

// The same figures under the header figure,name,count,percent (and
// numerator,denominator with `fractions`): rows question, turn (the turn
// in the count column), want, kept_after (the mulligans in the count
// column), keep_met, shuffled_back, mean_redraws (a number, not a per
// cent), held, role and prized.
std::string format_deck_csv(const DeckDescription& d, const DeckOdds& odds,
                            bool fractions);

// The want lines (1 for the first) whose odds are exactly 0: the
// description makes them impossible, which a player is told once.
std::vector<int32_t> never_holding_wants(const DeckOdds& odds);

// The --vary table: a row per count of the group with the question's odds,
// with bars on a terminal as the target-count table has them.
std::string format_vary_table(const std::string& name,
                              const std::vector<DeckVaryRow>& rows,
                              const OutputDevice& device, bool fractions);

// The rows under the header copies,question (and numerator,denominator).
std::string format_vary_csv(const std::vector<DeckVaryRow>& rows,
                            bool fractions);

// A refusal in one English sentence (no line feed), with the line named.
std::string deck_refusal_message(const DeckRefusal& refusal);

}  // namespace handodds

#endif  // HANDODDS_EXACT_IO_DECK_REPORT_H_
