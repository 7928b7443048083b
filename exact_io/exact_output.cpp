#include "exact_io/exact_output.h"

#include <algorithm>
#include <charconv>

#include "exact_io/exact_args.h"
#include "odds/percentage.h"
#include "rule/rule.h"

namespace handodds {
namespace {

// The table's layout. A row is the target count in three columns and then
// the seven percentages, each a space and ten columns ("100.000000" at the
// widest), which fills an 80-column terminal exactly. The percent signs of
// the report are left out of the cells to make that fit.
constexpr int kCountWidth = 3;
constexpr int kValueWidth = 10;
constexpr int kRowWidth = kCountWidth + kReportLines * (1 + kValueWidth);
// The heading of the target-count column is six columns wide on a
// terminal, wider than the counts below it, which is fine since the heading
// beside it is only four columns wide.
constexpr int kTargetsHeadingWidth = 6;
constexpr int kLabelWidth = 4;  // two wide characters
// A bar beside its row needs this many cells to tell 80% from 85% at a
// glance; on a narrower terminal each bar gets a line of its own, under the
// row's figures.
constexpr int kMinSideBarCells = 20;
constexpr int kSideBarGap = 2;
constexpr int kOwnLineIndent = kCountWidth + 1;

void append_right_aligned(std::string& text, const std::string& cell,
                          int width) {
  if (static_cast<int>(cell.size()) < width) {
    text.append(static_cast<size_t>(width) - cell.size(), ' ');
  }
  text += cell;
}

// A double as a plain decimal number: the shortest digits that read back
// as the same double, never an exponent, and the same in every locale.
std::string plain_decimal(double value) {
  char buffer[400];  // the longest fixed form of a double is under 330
  const std::to_chars_result result = std::to_chars(
      buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

constexpr char kCsvHeader[] =
    "targets,at_least_one,exactly_1,exactly_2,exactly_3,exactly_4,"
    "exactly_5,exactly_6\n";

std::string format_csv_row(int32_t targets,
                           const std::array<double, kReportLines>& p) {
  std::string text = std::to_string(targets);
  for (const double value : p) {
    text += ',';
    text += plain_decimal(value);
  }
  text += '\n';
  return text;
}

}  // namespace

int terminal_columns(int reported, const char* columns_variable) {
  constexpr int kMaxColumns = 1000;
  if (reported > 0) return std::min(reported, kMaxColumns);
  int32_t columns = 0;
  if (columns_variable != nullptr && parse_number(columns_variable, columns) &&
      columns > 0) {
    return std::min<int32_t>(columns, kMaxColumns);
  }
  return 80;
}

std::string odds_bar(uint64_t numerator, uint64_t denominator, int cells) {
  const uint64_t eighths = nearest_multiple(numerator, denominator,
                                            static_cast<uint64_t>(cells) * 8);
  std::string bar;
  for (uint64_t i = 0; i < eighths / 8; ++i) bar += "\xE2\x96\x88";  // █
  if (eighths % 8 != 0) {
    // U+2589 (seven eighths) down to U+258F (one eighth).
    bar += "\xE2\x96";
    bar += static_cast<char>(0x88 + 8 - eighths % 8);
  }
  return bar;
}

std::string format_table(const std::vector<ExactRow>& rows,
                         const OutputDevice& device) {
  // Bars beside the rows when the terminal has room for them, else each on
  // a line of its own; the last column is left free, since some terminals
  // wrap as soon as it is written.
  const int side_cells = device.columns - kRowWidth - kSideBarGap - 1;
  const bool side_bars = device.terminal && side_cells >= kMinSideBarCells;
  const bool own_line_bars = device.terminal && !side_bars;
  const int own_line_cells = std::max(1, device.columns - kOwnLineIndent - 1);

  std::string text = kTargetsHeading;
  int shown = kTargetsHeadingWidth;
  for (int line = 0; line < kReportLines; ++line) {
    const int end = kCountWidth + (line + 1) * (1 + kValueWidth);
    text.append(static_cast<size_t>(end - kLabelWidth - shown), ' ');
    text += report_label(line, LabelEncoding::kUtf8);
    shown = end;
  }
  if (side_bars) {
    // The bar's scale: 0% where the bars start, 100% where a full one ends.
    text.append(kSideBarGap, ' ');
    text += "0%";
    text.append(static_cast<size_t>(side_cells - 2 - 4), ' ');
    text += "100%";
  }
  text += '\n';

  for (const ExactRow& row : rows) {
    append_right_aligned(text, std::to_string(row.targets), kCountWidth);
    for (int line = 0; line < kReportLines; ++line) {
      text += ' ';
      append_right_aligned(text, format_percentage(row.percentages[line]),
                           kValueWidth);
    }
    const uint64_t numerator = row.odds.numerators[0];
    const uint64_t denominator = row.odds.denominator;
    if (side_bars) {
      const std::string bar = odds_bar(numerator, denominator, side_cells);
      if (!bar.empty()) text.append(kSideBarGap, ' ');
      text += bar;
    }
    text += '\n';
    if (own_line_bars) {
      const std::string bar = odds_bar(numerator, denominator, own_line_cells);
      if (!bar.empty()) text.append(kOwnLineIndent, ' ');
      text += bar;
      text += '\n';
    }
  }
  return text;
}

std::string format_csv(const std::vector<ExactRow>& rows) {
  std::string text = kCsvHeader;
  for (const ExactRow& row : rows)
    text += format_csv_row(row.targets, row.percentages);
  return text;
}

}  // namespace handodds
