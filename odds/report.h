#ifndef HANDODDS_ODDS_REPORT_H_
#define HANDODDS_ODDS_REPORT_H_

#include <array>
#include <string>

#include "rule/batch_tallies.h"

namespace handodds {

// The report's seven lines: at least one target card, then exactly one to
// six. Each line's label is two Japanese characters.
constexpr int kReportLines = 7;

enum class LabelEncoding { kShiftJis, kUtf8 };

// The seven percentages of a batch in report order.
std::array<double, kReportLines> report_percentages(const BatchTallies& t);

// The label of report line `line` (0 for at least one, 1..6 for exactly
// one to six). Requires 0 <= line < kReportLines.
const char* report_label(int line, LabelEncoding encoding);

// One line per percentage ("<label><number>%"), each ended by a plain line
// feed, with the labels in `encoding`.
std::string format_report_lines(
    const std::array<double, kReportLines>& percentages,
    LabelEncoding encoding);

// The report as the dialogue shows it: the seven lines of
// format_report_lines() between an empty line before and one after.
std::string format_report(const std::array<double, kReportLines>& percentages,
                          LabelEncoding encoding);

// The report of a batch as the dialogue writes it: format_report() of its
// percentages in Shift-JIS, with plain line feeds (the console turns them
// into line breaks). Requires t.trial_count != 0.
std::string report_text(const BatchTallies& t);

}  // namespace handodds

#endif  // HANDODDS_ODDS_REPORT_H_
