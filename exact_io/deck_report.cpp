/*
 * Turns computed odds into finished strings, as aligned text or as CSV, and does no counting or
 * dealing itself. The report and the CSV walk the same odds in the same order; the text side goes
 * through add_line and the CSV side through add_csv, and both take an optional DealtMark. A null
 * mark means exact odds; otherwise hits are recovered from each reduced fraction and a Wilson
 * interval is printed beside the share. The --vary formatters take one row per count, and only the
 * exact table draws bars, fitted to the output device.
 */
#include "exact_io/deck_report.h"

#include <algorithm>

#include "dealer/dealt_odds.h"
#include "dealer/share_interval.h"
#include "deck/deck_words.h"
#include "odds/percentage.h"
#include "text/unicode_class.h"
#include "text/utf8.h"

namespace handodds {
namespace {

constexpr int kPercentWidth = 11;  // "100.000000%"

// Width is counted in bytes, which suits the ASCII figures passed here. Names go through
// display_width instead, since their bytes and columns can differ. A cell already wide enough is
// returned whole, never cut.
std::string padded_left(const std::string& cell, size_t width) {
  return cell.size() >= width ? cell
                              : std::string(width - cell.size(), ' ') + cell;
}

std::string fraction_text(const ExactFraction& f) {
  return f.numerator + "/" + f.denominator;
}

// A dealt share's hits: the reduced fraction scaled back to the openings.
uint64_t hits_of(const ExactFraction& f, uint64_t openings) {
  // The denominator must divide openings, which holds for a share reduced from hits/openings. With
  // 1000 openings, 750 hits reduce to 3/4, and 3 * (1000 / 4) gives 750 back. Dividing first keeps
  // the product no larger than the openings for a share of at most 1; the division leaves no
  // remainder.
  return std::stoull(f.numerator) * (openings / std::stoull(f.denominator));
}

// The interval's bounds are proportions, so 0.25 has to be passed on as 25 to read as a per cent
// figure. No sign is added, because CSV columns hold bare numbers.
std::string bound_text(double bound) {
  return format_percentage(100.0 * bound);
}

// Builds one line of the text report. A null mark means an exact figure, whose reduced fraction is
// shown on request. A dealt figure shows its interval every time, and its fraction is the
// unreduced hits/openings, so 3/4 of 1000 openings reads (750/1000) and the sample size stays
// visible.
void add_line(std::string& text, const ExactFraction& f,
              const std::string& label, bool fractions,
              const DealtMark* dealt) {
  text += padded_left(percent_text(f) + "%", kPercentWidth);
  text += "  ";
  text += label;
  if (dealt != nullptr) {
    const uint64_t hits = hits_of(f, dealt->openings);
    text +=
        "  [simulated, 99.9%: " + interval_text(hits, dealt->openings) + "]";
    if (fractions) {
      text += "  (" + std::to_string(hits) + "/" +
              std::to_string(dealt->openings) + ")";
    }
  } else if (fractions) {
    text += "  (" + fraction_text(f) + ")";
  }
  text += '\n';
}

// A cell a spreadsheet would take for a formula (one starting with =, +, -,
// @, a tab or a carriage return: a group named -A1, say) is written quoted
// with an apostrophe in front, as exports guard them, so that it opens as
// text. Names and want lines hold no comma or quote to escape.
std::string csv_cell(const std::string& cell) {
  // A name such as -A1 leaves here as "'-A1", double quotes included, while an ordinary name
  // passes through unchanged. Only the first character decides.
  if (cell.empty() ||
      std::string("=+-@\t\r").find(cell[0]) == std::string::npos) {
    return cell;
  }
  return "\"'" + cell + "\"";
}

// A dealt row adds its interval, the method, the openings and the seed.
void add_csv(std::string& text, const char* figure, const std::string& name,
             const std::string& count, const ExactFraction& f, bool fractions,
             const DealtMark* dealt) {
  text += figure;
  // Only the name goes through csv_cell; the figure and the count are fixed words, digits or
  // empty. Callers pass an empty string for a column that does not apply, so the commas, and with
  // them the columns, stay in place.
  text += ',' + csv_cell(name) + ',' + count + ',' + percent_text(f);
  // An exact row ends here, and its columns must match the shorter header format_deck_csv writes
  // when there is no mark. The fraction columns come last in both layouts.
  if (dealt == nullptr) {
    if (fractions) text += ',' + f.numerator + ',' + f.denominator;
    text += '\n';
    return;
  }
  const uint64_t hits = hits_of(f, dealt->openings);
  const ShareInterval i = wilson_interval(hits, dealt->openings);
  // The order low, high, method, openings, seed is the one in the header of format_deck_csv, so
  // change both together.
  text += ',' + bound_text(i.low) + ',' + bound_text(i.high);
  text += ",simulated," + std::to_string(dealt->openings) + ',' +
          std::to_string(dealt->seed);
  if (fractions) {
    text += ',' + std::to_string(hits) + ',' + std::to_string(dealt->openings);
  }
  text += '\n';
}

// Columns a name takes on a terminal: two for the wide characters of East
// Asian scripts, none for a combining mark, one for others.
int display_width(const std::string& text) {
  int width = 0;
  for (size_t at = 0; at < text.size();) {
    const Utf8Char u = utf8_char_at(text, at);
    const uint32_t c = u.code_point;
    at += u.length == 0 ? 1 : u.length;
    // A length of 0 means no character could be read at this byte. It is counted as one column and
    // stepped over singly; without that step the loop would never move on.
    if (u.length == 0) {
      width += 1;
      continue;
    }
    const bool wide =
        (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
    // The mark test comes first, so a combining mark inside one of the wide ranges still takes no
    // column.
    width += unicode_class(c) == UnicodeClass::kMark ? 0 : wide ? 2 : 1;
  }
  return width;
}

// A bar `cells` wide at full scale, in eighths of a cell, as the target-count
// table draws them.
std::string fraction_bar(const ExactFraction& f, int cells) {
  // Rounding to whole eighths happens once, on the exact fraction. For 1/2 over 21 cells that is
  // 84 eighths: ten full blocks and a remainder of 4. A small enough share rounds to 0 and gives
  // an empty string, which callers test for.
  const uint64_t eighths =
      fraction_nearest_multiple(f, static_cast<uint64_t>(cells) * 8);
  std::string bar;
  for (uint64_t i = 0; i < eighths / 8; ++i) bar += "\xE2\x96\x88";
  // In UTF-8 the left-part blocks run from seven eighths at E2 96 89 down to one eighth at E2 96
  // 8F, so the last byte falls as the remainder grows. A remainder of 4 gives 0x8C, the half
  // block.
  if (eighths % 8 != 0) {
    bar += "\xE2\x96";
    bar += static_cast<char>(0x88 + 8 - eighths % 8);
  }
  return bar;
}

}  // namespace

namespace {

// A plain number with six decimals (the mean number of redraws), right
// aligned where the per cent figures stand.
ExactFraction as_percent_of_number(const ExactFraction& f) {
  // The numbers are decimal text, so appending two zeros multiplies the denominator by 100 and
  // cancels the scaling percent_text does. A mean of 3/2 becomes 3/200, which prints as 1.500000.
  ExactFraction hundredth = f;
  hundredth.denominator += "00";
  return hundredth;
}

void add_number_line(std::string& text, const ExactFraction& f,
                     const std::string& label, bool fractions,
                     const DealtMark* dealt) {
  // No per cent sign is added, since this is a count. When dealt, the line is marked simulated but
  // has no interval: the Wilson interval is for a share of hits, and a mean number of redraws is
  // not one.
  text += padded_left(percent_text(as_percent_of_number(f)), kPercentWidth);
  text += "  ";
  text += label;
  if (dealt != nullptr) text += "  [simulated]";
  if (fractions) text += "  (" + fraction_text(f) + ")";
  text += '\n';
}

std::string role_name(const DeckDescription& d, size_t r) {
  return d.roles[r].name;
}

}  // namespace

// Goes through the same exact fraction and percent_text as the other figures, so a dealt share is
// rounded just as a counted one is.
std::string share_text(uint64_t hits, uint64_t openings) {
  return percent_text(dealt_share(hits, openings));
}

std::string interval_text(uint64_t hits, uint64_t openings) {
  const ShareInterval i = wilson_interval(hits, openings);
  return format_percentage(100.0 * i.low) + "% to " +
         format_percentage(100.0 * i.high) + "%";
}

std::string dealt_header(const DealtMark& dealt) {
  std::string text = "simulated: ";
  // A budget above 0 means dealing replaced a count that was too large, and the sentence gives
  // that reason. With 0 the words "as asked" are added instead, so exactly one of the two
  // explanations appears.
  if (dealt.over_budget > 0) {
    text += "counting exactly would take more than " +
            std::to_string(dealt.over_budget) + " states, so ";
  }
  text += std::to_string(dealt.openings) + " openings were dealt";
  if (dealt.over_budget == 0) text += " as asked";
  text += " with seed " + std::to_string(dealt.seed) + " (--simulate " +
          std::to_string(dealt.openings) + " --seed " +
          std::to_string(dealt.seed) +
          " deals them again); each figure is the share of them, with its "
          "99.9% Wilson score interval\n";
  return text;
}

std::string format_dealt_vary_table(const std::string& name,
                                    const std::vector<DealtVaryRow>& rows,
                                    const DealtMark& dealt, bool fractions) {
  std::string text = dealt_header(dealt);
  // At least three columns, and never narrower than the name. The subtraction below is unsigned
  // and would wrap around if the name were wider than the column.
  const size_t count_width =
      static_cast<size_t>(std::max(3, display_width(name)));
  // The four spaces are the gap of two plus the two columns by which the 10-wide figure exceeds
  // the 8 letters of "question", so the heading ends where the figures end.
  text +=
      std::string(count_width - static_cast<size_t>(display_width(name)), ' ') +
      name + "    question\n";
  for (const DealtVaryRow& row : rows) {
    text += padded_left(std::to_string(row.copies), count_width);
    text += "  " + padded_left(share_text(row.hits, row.openings), 10);
    text +=
        "  [simulated, 99.9%: " + interval_text(row.hits, row.openings) + "]";
    if (fractions) {
      text += "  (" + std::to_string(row.hits) + "/" +
              std::to_string(row.openings) + ")";
    }
    text += '\n';
  }
  return text;
}

std::string format_dealt_vary_csv(const std::vector<DealtVaryRow>& rows,
                                  const DealtMark& dealt, bool fractions) {
  std::string text = "copies,question,low,high,method,openings,seed";
  text += fractions ? ",numerator,denominator\n" : "\n";
  for (const DealtVaryRow& row : rows) {
    // Hits and openings come from the row, but the seed comes from the mark, as rows do not carry
    // one.
    const ShareInterval i = wilson_interval(row.hits, row.openings);
    text += std::to_string(row.copies) + ',' +
            share_text(row.hits, row.openings) + ',' + bound_text(i.low) + ',' +
            bound_text(i.high) + ",simulated," + std::to_string(row.openings) +
            ',' + std::to_string(dealt.seed);
    if (fractions) {
      text +=
          ',' + std::to_string(row.hits) + ',' + std::to_string(row.openings);
    }
    text += '\n';
  }
  return text;
}

std::string format_deck_report(const DeckDescription& d, const DeckOdds& odds,
                               bool fractions, const DealtMark* dealt) {
  std::string text = dealt != nullptr ? dealt_header(*dealt) : "";
  add_line(text, odds.question, "the question is met (any want line)",
           fractions, dealt);
  const std::string side = d.on_the_draw ? "on the draw" : "on the play";
  // The vectors in the odds are read by position: wants, groups and roles in the description must
  // stand in the same order as their odds, and have at least as many entries. Turns are stored
  // from 0 and shown from 1.
  for (size_t t = 0; t < odds.turns.size(); ++t) {
    add_line(
        text, odds.turns[t],
        "  by the end of turn " + std::to_string(t + 1) + " (" + side + ")",
        fractions, dealt);
  }
  for (size_t w = 0; w < odds.wants.size(); ++w) {
    add_line(text, odds.wants[w], "want " + d.wants[w].text, fractions, dealt);
  }
  // The mulligan figures are printed only for the rule they belong to. Each later block opens with
  // its own blank line, so an absent block leaves no gap.
  if (d.mulligan == DeckMulligan::kLondon) {
    text += '\n';
    for (size_t m = 0; m < odds.kept_after.size(); ++m) {
      add_line(text, odds.kept_after[m],
               "a hand kept after exactly " + std::to_string(m) +
                   (m == 1 ? " mulligan" : " mulligans"),
               fractions, dealt);
    }
    add_line(text, odds.keep_met, "a kept hand meets a keep line", fractions,
             dealt);
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    text += '\n';
    add_line(text, odds.shuffled_back, "the first hand is shuffled back",
             fractions, dealt);
    add_number_line(text, odds.mean_redraws,
                    "redraws on average before a hand is kept", fractions,
                    dealt);
  }
  // The inner index is itself the number of cards held, so entry 0 is the chance of holding none.
  // The role and prize blocks below read their vectors the same way.
  for (size_t g = 0; g < odds.held.size(); ++g) {
    text += '\n';
    for (size_t c = 0; c < odds.held[g].size(); ++c) {
      add_line(text, odds.held[g][c],
               d.groups[g].name + ": exactly " + std::to_string(c) +
                   " held at the end",
               fractions, dealt);
    }
  }
  for (size_t r = 0; r < odds.role_held.size(); ++r) {
    text += '\n';
    for (size_t c = 0; c < odds.role_held[r].size(); ++c) {
      add_line(text, odds.role_held[r][c],
               role_name(d, r) + ": exactly " + std::to_string(c) +
                   " held at the end (a role)",
               fractions, dealt);
    }
  }
  for (size_t g = 0; g < odds.prized.size(); ++g) {
    text += '\n';
    for (size_t c = 0; c < odds.prized[g].size(); ++c) {
      add_line(text, odds.prized[g][c],
               d.groups[g].name + ": exactly " + std::to_string(c) + " prized",
               fractions, dealt);
    }
  }
  return text;
}

std::string format_deck_csv(const DeckDescription& d, const DeckOdds& odds,
                            bool fractions, const DealtMark* dealt) {
  // The header is put together from the same two choices, dealt and fractions, that shape the
  // rows. A column added to one has to be added to the other.
  std::string text = "figure,name,count,percent";
  if (dealt != nullptr) text += ",low,high,method,openings,seed";
  text += fractions ? ",numerator,denominator\n" : "\n";
  add_csv(text, "question", "", "", odds.question, fractions, dealt);
  for (size_t t = 0; t < odds.turns.size(); ++t) {
    add_csv(text, "turn", "", std::to_string(t + 1), odds.turns[t], fractions,
            dealt);
  }
  for (size_t w = 0; w < odds.wants.size(); ++w) {
    add_csv(text, "want", d.wants[w].text, "", odds.wants[w], fractions, dealt);
  }
  if (d.mulligan == DeckMulligan::kLondon) {
    for (size_t m = 0; m < odds.kept_after.size(); ++m) {
      add_csv(text, "kept_after", "", std::to_string(m), odds.kept_after[m],
              fractions, dealt);
    }
    add_csv(text, "keep_met", "", "", odds.keep_met, fractions, dealt);
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    add_csv(text, "shuffled_back", "", "", odds.shuffled_back, fractions,
            dealt);
    // A mean number of redraws, not a per cent, printed as the number; no
    // interval when dealt.
    text += "mean_redraws,,," +
            percent_text(as_percent_of_number(odds.mean_redraws));
    // The low and high columns stay empty here, which is what the three commas in a row produce,
    // so the method still falls under its heading.
    if (dealt != nullptr) {
      text += ",,,simulated," + std::to_string(dealt->openings) + ',' +
              std::to_string(dealt->seed);
    }
    // Dealt or not, this row shows the mean's own fraction. hits_of does not apply, because a mean
    // is not a share of the openings.
    if (fractions) {
      text += ',' + odds.mean_redraws.numerator + ',' +
              odds.mean_redraws.denominator;
    }
    text += '\n';
  }
  for (size_t g = 0; g < odds.held.size(); ++g) {
    for (size_t c = 0; c < odds.held[g].size(); ++c) {
      add_csv(text, "held", d.groups[g].name, std::to_string(c),
              odds.held[g][c], fractions, dealt);
    }
  }
  for (size_t r = 0; r < odds.role_held.size(); ++r) {
    for (size_t c = 0; c < odds.role_held[r].size(); ++c) {
      add_csv(text, "role", role_name(d, r), std::to_string(c),
              odds.role_held[r][c], fractions, dealt);
    }
  }
  for (size_t g = 0; g < odds.prized.size(); ++g) {
    for (size_t c = 0; c < odds.prized[g].size(); ++c) {
      add_csv(text, "prized", d.groups[g].name, std::to_string(c),
              odds.prized[g][c], fractions, dealt);
    }
  }
  return text;
}

std::vector<int32_t> never_holding_wants(const DeckOdds& odds) {
  std::vector<int32_t> lines;
  for (size_t w = 0; w < odds.wants.size(); ++w) {
    // Compares the exact numerator, not the printed figure: a share of one in a billion prints as
    // 0.000000 but is not listed.
    if (odds.wants[w].numerator == "0") {
      lines.push_back(static_cast<int32_t>(w) + 1);
    }
  }
  return lines;
}

std::string format_vary_table(const std::string& name,
                              const std::vector<DeckVaryRow>& rows,
                              const OutputDevice& device, bool fractions) {
  // The count column is as wide as the group's name; then the question's
  // odds in per cent, ten columns, as in the target-count table.
  constexpr int kValueWidth = 10;
  constexpr int kMinSideBarCells = 20;
  constexpr int kGap = 2;
  const int count_width = std::max(3, display_width(name));
  const int row_width = count_width + kGap + kValueWidth;
  // The last 1 leaves the final terminal column free. On 80 columns with a three-column name the
  // row takes 15, which leaves 80 - 15 - 2 - 1 = 62 cells for the bar.
  const int side_cells = device.columns - row_width - kGap - 1;
  // Fractions vary in length and are not part of row_width, so they rule out bars at the side. The
  // bars then move to a line of their own, as they do on a narrow terminal; output that is not a
  // terminal gets none.
  const bool side_bars =
      device.terminal && !fractions && side_cells >= kMinSideBarCells;
  const bool own_line_bars = device.terminal && !side_bars;
  const int own_line_cells = std::max(1, device.columns - count_width - 2);

  std::string text =
      std::string(static_cast<size_t>(count_width - display_width(name)), ' ') +
      name;
  text += std::string(kGap + kValueWidth - 8, ' ') + "question";
  if (side_bars) {
    text += std::string(kGap, ' ') + "0%";
    // Takes off the 2 characters of "0%" and the 4 of "100%", so the scale spans exactly the bar's
    // cells. The count cannot go negative, as side bars need at least 20 cells.
    text += std::string(static_cast<size_t>(side_cells - 2 - 4), ' ') + "100%";
  }
  text += '\n';
  for (const DeckVaryRow& row : rows) {
    text += padded_left(std::to_string(row.copies),
                        static_cast<size_t>(count_width));
    text += std::string(kGap, ' ');
    text += padded_left(percent_text(row.question), kValueWidth);
    if (fractions) text += "  " + fraction_text(row.question);
    if (side_bars) {
      const std::string bar = fraction_bar(row.question, side_cells);
      // An empty bar adds no gap either, which keeps trailing spaces off the line.
      if (!bar.empty()) text += std::string(kGap, ' ') + bar;
    }
    text += '\n';
    if (own_line_bars) {
      const std::string bar = fraction_bar(row.question, own_line_cells);
      if (!bar.empty()) {
        text += std::string(static_cast<size_t>(count_width + 1), ' ') + bar;
      }
      // Written even when the bar is empty, so every row takes two lines and the table keeps an
      // even rhythm.
      text += '\n';
    }
  }
  return text;
}

std::string format_vary_csv(const std::vector<DeckVaryRow>& rows,
                            bool fractions) {
  std::string text = "copies,question";
  text += fractions ? ",numerator,denominator\n" : "\n";
  for (const DeckVaryRow& row : rows) {
    text += std::to_string(row.copies) + ',' + percent_text(row.question);
    if (fractions) {
      text += ',' + row.question.numerator + ',' + row.question.denominator;
    }
    text += '\n';
  }
  return text;
}

std::string deck_refusal_message(const DeckRefusal& refusal) {
  // A line number of 0 or less means the refusal belongs to no particular line, and the prefix is
  // left out.
  const std::string where =
      refusal.line > 0 ? "line " + std::to_string(refusal.line) + ": " : "";
  return where + deck_refusal_words(refusal, DeckLanguage::kEnglish);
}

}  // namespace handodds
