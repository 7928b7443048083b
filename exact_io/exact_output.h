#ifndef HANDODDS_EXACT_IO_EXACT_OUTPUT_H_
#define HANDODDS_EXACT_IO_EXACT_OUTPUT_H_

// handodds-exact's output forms: the table of a deck (odds/exact_table.h)
// with its bars, and comma-separated values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "odds/exact_table.h"
#include "odds/report.h"

namespace handodds {

// The heading of the table's target-count column: ルモテ, the target card.
inline constexpr char kTargetsHeading[] =
    "\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\x86";

// Where standard output goes, as far as the table cares: a terminal
// `columns` wide gets a bar beside every row, anything else gets none.
struct OutputDevice {
  bool terminal = false;
  int columns = 80;
};

// The width to draw for: the terminal's own report when it gives one (more
// than 0), else a positive whole number in `columns_variable` (the COLUMNS
// environment variable, null when unset), else 80. Kept within 1..1000.
int terminal_columns(int reported, const char* columns_variable);

// A horizontal bar `cells` wide at full scale for the share numerator /
// denominator, in Unicode block characters: full blocks, then one block of
// one to seven eighths, rounded to the nearest eighth of a cell (a half
// eighth rounds up). Empty for a share that rounds to nothing. Requires
// numerator <= denominator, 0 < denominator < 2^60 and 0 <= cells <= 1000.
std::string odds_bar(uint64_t numerator, uint64_t denominator, int cells);

// The table: a heading of the report's labels, then a row of seven figures
// per target count, with bars of the odds of at least one target card on a
// terminal.
std::string format_table(const std::vector<ExactRow>& rows,
                         const OutputDevice& device);

// The rows as comma-separated values under a header line, the odds in per
// cent with every digit of a double.
std::string format_csv(const std::vector<ExactRow>& rows);

}  // namespace handodds

#endif  // HANDODDS_EXACT_IO_EXACT_OUTPUT_H_
