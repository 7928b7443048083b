#include "console/exact_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "odds/exact_odds.h"
#include "odds/percentage.h"
#include "odds/report.h"
#include "rule/rule.h"

namespace handodds {
namespace {

// Stands in front of each error message and in the version line. The help text spells the name out
// in its own usage lines, so a change has to be made in both places.
constexpr char kName[] = "handodds-exact";

// The table's layout. A row is the target count in three columns and then
// the seven percentages, each a space and ten columns ("100.000000" at the
// widest), which fills an 80-column terminal exactly. The percent signs of
// the report are left out of the cells to make that fit.
constexpr int kCountWidth = 3;
constexpr int kValueWidth = 10;
constexpr int kRowWidth = kCountWidth + kReportLines * (1 + kValueWidth);
// The heading of the target-count column: ルモテ, the target card. It is
// six columns wide on a terminal, wider than the counts below it, which is
// fine since the heading beside it is only four columns wide.
constexpr char kTargetsHeading[] = "\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\x86";
constexpr int kTargetsHeadingWidth = 6;
constexpr int kLabelWidth = 4;  // two wide characters
// A bar beside its row needs this many cells to tell 80% from 85% at a
// glance; on a narrower terminal each bar gets a line of its own, under the
// row's figures.
constexpr int kMinSideBarCells = 20;
constexpr int kSideBarGap = 2;
constexpr int kOwnLineIndent = kCountWidth + 1;

// The usage text, with the labels taken from the report itself.
std::string help_text() {
  std::string labels = report_label(1, LabelEncoding::kUtf8);
  for (int line = 2; line < kReportLines; ++line) {
    labels += ' ';
    labels += report_label(line, LabelEncoding::kUtf8);
  }
  std::string text =
      "Usage: handodds-exact [--csv] DECK [TARGETS]\n"
      "       handodds-exact DECK --at-least P\n"
      "\n"
      "Prints the exact odds that a six-card opening hand holds target\n"
      "cards, for a fairly shuffled deck of DECK cards of which TARGETS are\n"
      "target cards and one is the extra-draw card. When the opening hand\n"
      "holds the extra-draw card and no target card, three more cards are\n"
      "dealt and their target cards count as well.\n"
      "\n"
      "With TARGETS, prints the seven lines of the handodds report, in per\n"
      "cent with six decimals: at least one target card (";
  text += report_label(0, LabelEncoding::kUtf8);
  text += "), then exactly\none to six (" + labels +
          ").\n"
          "\n"
          "Without TARGETS, prints a table with a row for every target count\n"
          "(the ";
  text += kTargetsHeading;
  text +=
      " column) from the least the deck allows up to the first whose\n"
      "odds of at least one target card print as 100.000000, with the\n"
      "same seven figures in per cent (without the percent signs). On a\n"
      "terminal every row also gets a bar of its odds of at least one\n"
      "target card, drawn to the terminal's width.\n"
      "\n"
      "Options:\n"
      "  --at-least P, --at-least=P\n"
      "                print only the fewest target cards whose exact odds\n"
      "                of at least one target card are P per cent or more\n"
      "                (P a decimal number from 0 to 100; exit status 1\n"
      "                when no count reaches it). Not with TARGETS or --csv.\n"
      "  --csv         print the rows as comma-separated values under the\n"
      "                header targets,at_least_one,exactly_1,...,exactly_6,\n"
      "                the odds in per cent with every digit of a double.\n"
      "  -h, --help    print this text.\n"
      "\n"
      "DECK is 6 to 200. TARGETS is 0 to 199, and at least 1, 2 or 3 for a\n"
      "deck of 6, 7 or 8 cards; a TARGETS of DECK or more makes every card a\n"
      "target card.\n"
      "\n"
      "Exit status: 0 on success, 1 if the output cannot be written or no\n"
      "target count reaches P, 2 for missing, malformed or out-of-range\n"
      "arguments.\n";
  return text;
}

// An argument read as a whole decimal number: an optional sign and digits,
// nothing else. Values beyond 32 bits are clamped, which keeps them out of
// every allowed range.
bool parse_number(const std::string& text, int32_t& value) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at == text.size()) return false;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > int64_t{1} << 32) magnitude = int64_t{1} << 32;
  }
  const int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value > std::numeric_limits<int32_t>::max()) {
    value = std::numeric_limits<int32_t>::max();
  } else if (signed_value < std::numeric_limits<int32_t>::min()) {
    value = std::numeric_limits<int32_t>::min();
  } else {
    value = static_cast<int32_t>(signed_value);
  }
  return true;
}

CommandOutcome usage_error(const std::string& message) {
  CommandOutcome outcome;
  outcome.status = kExitUsage;
  outcome.err = std::string(kName) + ": " + message + "\nTry '" + kName +
                " --help' for more information.\n";
  return outcome;
}

bool looks_like_option(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
}

// The --at-least value: a decimal number with an optional sign, digits
// with at most one point among or around them, and an optional "%" behind.
// Returns false when the text is not such a number; otherwise fills `p`
// (the whole part clamped at 1000, negative numbers other than zero as
// -1) and leaves the range to the caller.
bool parse_percent(const std::string& text, DecimalPercent& p) {
  size_t at = 0;
  size_t end = text.size();
  if (end > 0 && text[end - 1] == '%') --end;
  bool negative = false;
  if (at < end && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  int64_t whole = 0;
  bool any_digit = false;
  bool nonzero = false;
  for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at) {
    whole = std::min<int64_t>(whole * 10 + (text[at] - '0'), 1000);
    any_digit = true;
    nonzero |= text[at] != '0';
  }
  std::string decimals;
  if (at < end && text[at] == '.') {
    for (++at; at < end && text[at] >= '0' && text[at] <= '9'; ++at) {
      decimals += text[at];
      any_digit = true;
      nonzero |= text[at] != '0';
    }
  }
  if (!any_digit || at != end) return false;
  // Zeros at the end change nothing; the comparison need not see them.
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  p.whole = static_cast<int32_t>(whole);
  p.decimals = decimals;
  if (negative && nonzero) {
    p.whole = -1;
    p.decimals.clear();
  }
  return true;
}

bool percent_in_range(const DecimalPercent& p) {
  return p.whole >= 0 &&
         (p.whole < 100 || (p.whole == 100 && p.decimals.empty()));
}

// The seven figures of one target count.
struct Row {
  int32_t targets;
  ExactOdds odds;
  std::array<double, kReportLines> percentages;
};

Row make_row(int32_t deck, int32_t targets) {
  Row row{targets, exact_odds(deck, targets), {}};
  for (int line = 0; line < kReportLines; ++line) {
    row.percentages[line] =
        exact_percentage(row.odds.numerators[line], row.odds.denominator);
  }
  return row;
}

// Every target count the deck allows, up to the first whose odds of at
// least one target card print as 100.000000: every count after it prints
// the same. A deck of n cards has that at n - 6 target cards at the latest
// (a hand without target cards then holds the extra-draw card and draws
// three of them), so the table never reaches the last allowed count; the
// bound is there all the same.
std::vector<Row> table_rows(int32_t deck) {
  std::vector<Row> rows;
  for (int32_t targets = min_target_count(deck); targets <= kMaxTargetCount;
       ++targets) {
    rows.push_back(make_row(deck, targets));
    if (format_percentage(rows.back().percentages[0]) == "100.000000") break;
  }
  return rows;
}

void append_right_aligned(std::string& text, const std::string& cell,
                          int width) {
  if (static_cast<int>(cell.size()) < width) {
    text.append(static_cast<size_t>(width) - cell.size(), ' ');
  }
  text += cell;
}

std::string format_table(const std::vector<Row>& rows,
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

  for (const Row& row : rows) {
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

CommandOutcome success(std::string out) {
  CommandOutcome outcome;
  outcome.out = std::move(out);
  return outcome;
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

CommandOutcome run_exact_command(const std::vector<std::string>& args,
                                 const OutputDevice& device) {
  std::vector<std::string> operands;
  bool options_ended = false;
  bool csv = false;
  std::optional<std::string> at_least;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended) {
      operands.push_back(arg);
    } else if (arg == "--help" || arg == "-h") {
      return success(help_text());
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--csv") {
      csv = true;
    } else if (arg == "--at-least") {
      if (i + 1 == args.size()) {
        return usage_error("option '--at-least' needs a value P");
      }
      at_least = args[++i];
    } else if (arg.rfind("--at-least=", 0) == 0) {
      at_least = arg.substr(std::string("--at-least=").size());
    } else if (looks_like_option(arg)) {
      return usage_error("unknown option '" + arg + "'");
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return usage_error("missing DECK");
  if (operands.size() > 2) {
    return usage_error("too many arguments: '" + operands[2] + "'");
  }
  const bool with_targets = operands.size() == 2;
  if (at_least && with_targets) {
    return usage_error("--at-least cannot be used with TARGETS");
  }
  if (at_least && csv) {
    return usage_error("--at-least cannot be used with --csv");
  }

  int32_t deck = 0;
  if (!parse_number(operands[0], deck)) {
    return usage_error("DECK must be a whole number, not '" + operands[0] +
                       "'");
  }
  if (!deck_size_allowed(deck)) {
    return usage_error("DECK must be from " + std::to_string(kMinDeckSize) +
                       " to " + std::to_string(kMaxDeckSize) + ", not " +
                       operands[0]);
  }

  if (with_targets) {
    int32_t targets = 0;
    if (!parse_number(operands[1], targets)) {
      return usage_error("TARGETS must be a whole number, not '" + operands[1] +
                         "'");
    }
    if (!target_count_allowed(deck, targets)) {
      return usage_error("TARGETS must be from " +
                         std::to_string(min_target_count(deck)) + " to " +
                         std::to_string(kMaxTargetCount) + " for a deck of " +
                         std::to_string(deck) + " cards, not " + operands[1]);
    }
    const Row row = make_row(deck, targets);
    if (csv)
      return success(kCsvHeader + format_csv_row(targets, row.percentages));
    return success(format_report_lines(row.percentages, LabelEncoding::kUtf8));
  }

  if (at_least) {
    DecimalPercent p;
    if (!parse_percent(*at_least, p)) {
      return usage_error("P must be a number, not '" + *at_least + "'");
    }
    if (!percent_in_range(p)) {
      return usage_error("P must be from 0 to 100, not " + *at_least);
    }
    const std::optional<int32_t> targets = fewest_targets_reaching(deck, p);
    if (!targets) {
      CommandOutcome outcome;
      outcome.status = kExitNotReached;
      const bool has_sign = at_least->back() == '%';
      outcome.err = std::string(kName) + ": no target count reaches " +
                    *at_least + (has_sign ? "" : "%") + " for a deck of " +
                    std::to_string(deck) + " cards\n";
      return outcome;
    }
    return success(std::to_string(*targets) + "\n");
  }

  const std::vector<Row> rows = table_rows(deck);
  if (csv) {
    std::string text = kCsvHeader;
    for (const Row& row : rows) {
      text += format_csv_row(row.targets, row.percentages);
    }
    return success(text);
  }
  return success(format_table(rows, device));
}

}  // namespace handodds
