#ifndef HANDODDS_EXACT_IO_DECK_REPORT_H_
#define HANDODDS_EXACT_IO_DECK_REPORT_H_

// handodds-exact --deck's output: the odds of a description as text or
// comma-separated values, the --vary table, and the English wording of a
// refused description.

#include <cstdint>
#include <string>
#include <vector>

#include "dealer/dealt_odds.h"
#include "dealer/deck_dealer.h"
#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "exact_io/exact_output.h"

namespace handodds {

// Figures dealt rather than counted: each is then the share of `openings`
// dealt with `seed`, printed with its 99.9% Wilson score interval and
// marked simulated on every line.
struct DealtMark {
  uint64_t seed = 0;
  uint64_t openings = 0;  // for each row of a --vary table
  // Dealt because counting exactly would take more than this many states;
  // 0 when --simulate asked for it.
  int64_t over_budget = 0;
};

// The question's odds (with a turn line, its odds at the end of each
// turn), each want line's, the mulligan's figures, then each group's and
// each role's odds of holding exactly 0, 1, 2, ... at the end and each
// group's of so many prized: a per cent figure with six decimals in front,
// its label behind, and with `fractions` the exact fraction last.
//
// With `dealt`, the figures are shares (dealt_odds()): the report opens
// with dealt_header(), each line ends with its interval, and `fractions`
// shows the hits and the openings.
std::string format_deck_report(const DeckDescription& d, const DeckOdds& odds,
                               bool fractions,
                               const DealtMark* dealt = nullptr);

// The same figures under the header figure,name,count,percent (and
// numerator,denominator with `fractions`): rows question, turn (the turn
// in the count column), want, kept_after (the mulligans in the count
// column), keep_met, shuffled_back, mean_redraws (a number, not a per
// cent), held, role and prized.
//
// With `dealt`, the header is figure,name,count,percent,low,high,method,
// openings,seed (then numerator,denominator: the hits and the openings),
// the method `simulated` on every row.
std::string format_deck_csv(const DeckDescription& d, const DeckOdds& odds,
                            bool fractions, const DealtMark* dealt = nullptr);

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

// The line that opens every dealt report, with its line feed: why the
// openings were dealt, how many, the seed, and the interval's kind.
std::string dealt_header(const DealtMark& dealt);

// hits / openings in per cent with six decimals, and its interval's bounds
// the same way: "L% to H%".
std::string share_text(uint64_t hits, uint64_t openings);
std::string interval_text(uint64_t hits, uint64_t openings);

struct DealtVaryRow {
  int32_t copies = 0;
  uint64_t hits = 0;  // openings that met the question
  uint64_t openings = 0;
};

// The --vary table of dealt rows: the share and its interval for each
// count; and the rows under the header
// copies,question,low,high,method,openings,seed (and numerator,denominator).
std::string format_dealt_vary_table(const std::string& name,
                                    const std::vector<DealtVaryRow>& rows,
                                    const DealtMark& dealt, bool fractions);
std::string format_dealt_vary_csv(const std::vector<DealtVaryRow>& rows,
                                  const DealtMark& dealt, bool fractions);

// A refusal in one English sentence (no line feed), with the line named.
std::string deck_refusal_message(const DeckRefusal& refusal);

}  // namespace handodds

#endif  // HANDODDS_EXACT_IO_DECK_REPORT_H_
