#ifndef HANDODDS_EXACT_IO_DEALT_REPORT_H_
#define HANDODDS_EXACT_IO_DEALT_REPORT_H_

// handodds-exact --deck's output where the figures were dealt rather than
// counted: each figure the share of the openings dealt, with its 99.9%
// Wilson score interval, every line marked simulated, and the openings and
// the seed that deal the same figures again.

#include <cstdint>
#include <string>
#include <vector>

#include "dealer/deck_dealer.h"
#include "deck/deck_description.h"
#include "exact_io/exact_output.h"

namespace handodds {

// How the openings came to be dealt.
struct DealtHow {
  uint64_t seed = 0;
  uint64_t openings = 0;  // for each row of a --vary table
  // Dealt because counting exactly would take more than this many states;
  // 0 when --simulate asked for it.
  int64_t over_budget = 0;
};

// The line that opens every simulated report, with its line feed: why the
// openings were dealt, how many, the seed, and the interval's kind.
std::string dealt_header(const DealtHow& how);

// The figures of the exact report (the question, each want line, each
// group's counts held at the end), then those the description's lines add
// (each role's counts, the prized counts, the question at each turn, the
// mulligan's), each as a share of the openings: the share in per cent with
// six decimals, its label, and its interval; with `fractions` the hits and
// the openings.
std::string format_dealt_report(const DeckDescription& d,
                                const DeckDealt& dealt, const DealtHow& how,
                                bool fractions);

// The same figures under the header
// figure,name,count,percent,low,high,method,openings,seed (and
// numerator,denominator with `fractions`: the hits and the openings), the
// method `simulated` on every row.
std::string format_dealt_csv(const DeckDescription& d, const DeckDealt& dealt,
                             const DealtHow& how, bool fractions);

struct DealtVaryRow {
  int32_t copies = 0;
  uint64_t hits = 0;  // openings that met the question
  uint64_t openings = 0;
};

// The --vary table of dealt rows: the share and its interval for each count.
std::string format_dealt_vary_table(const std::string& name,
                                    const std::vector<DealtVaryRow>& rows,
                                    const DealtHow& how, bool fractions);

// The rows under the header copies,question,low,high,method,openings,seed
// (and numerator,denominator).
std::string format_dealt_vary_csv(const std::vector<DealtVaryRow>& rows,
                                  const DealtHow& how, bool fractions);

// hits / openings in per cent with six decimals, and the interval's bounds
// the same way, as the report prints them.
std::string share_text(uint64_t hits, uint64_t openings);
std::string interval_text(uint64_t hits, uint64_t openings);

}  // namespace handodds

#endif  // HANDODDS_EXACT_IO_DEALT_REPORT_H_
