/*
 * Turns the computed odds of a deck description into text: a report to read, a table over the
 * copies of one group, comma-separated forms of both, and the message for a refused description.
 * The public functions build and return one string and print nothing. They take odds as exact
 * fractions and leave the rounding to percent_text() and fraction_nearest_multiple(). Descriptions
 * and odds are matched by index alone, so the two must come from the same description.
 */
#include "exact/deck_report.h"

#include <algorithm>

namespace handodds {
namespace {

// Room for certainty, so that smaller figures line up at the per cent sign: "41.877120%" has ten
// characters and gets one space in front.
constexpr int kPercentWidth = 11;  // "100.000000%"

// Pads by bytes, not by terminal columns, so it suits ASCII cells such as numbers. A cell as wide
// as the column or wider comes back whole, never cut. The size test must come first: the
// subtraction is unsigned and would wrap to a huge length for a longer cell.
std::string padded_left(const std::string& cell, size_t width) {
  return cell.size() >= width ? cell
                              : std::string(width - cell.size(), ' ') + cell;
}

// Numerator and denominator are already text, so joining them needs no arithmetic and works at any
// size.
std::string fraction_text(const ExactFraction& f) {
  return f.numerator + "/" + f.denominator;
}

// The fraction comes last because its length varies; placed earlier, it would push the labels out
// of line.
void add_line(std::string& text, const ExactFraction& f,
              const std::string& label, bool fractions) {
  text += padded_left(percent_text(f) + "%", kPercentWidth);
  text += "  ";
  text += label;
  if (fractions) text += "  (" + fraction_text(f) + ")";
  text += '\n';
}

// Nothing is quoted or escaped here, so a name must hold no comma, quote or line break. A row has
// four fields, or six with fractions, and must keep step with the header in format_deck_csv(); an
// unused name or count is passed as an empty string to hold its place.
void add_csv(std::string& text, const char* figure, const std::string& name,
             const std::string& count, const ExactFraction& f, bool fractions) {
  text += figure;
  text += ',' + name + ',' + count + ',' + percent_text(f);
  if (fractions) text += ',' + f.numerator + ',' + f.denominator;
  text += '\n';
}

// Columns a name takes on a terminal: two for the wide characters of East
// Asian scripts, one for others. Requires UTF-8.
int display_width(const std::string& text) {
  int width = 0;
  for (size_t at = 0; at < text.size();) {
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative
    // and pass for ASCII. The first byte alone gives the length of the sequence.
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80   ? 1
                          : lead < 0xE0 ? 2
                          : lead < 0xF0 ? 3
                                        : 4;
    // Keeps the payload bits of the first byte; the loop below adds six more from each following
    // byte. For E3 83 87 the value goes 0x3, 0xC3, 0x30C7, which lies in the second wide range and
    // so counts two columns.
    uint32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    // The second test stops at the end of the text, so a sequence cut short is not read past its
    // last byte.
    for (size_t i = 1; i < length && at + i < text.size(); ++i) {
      c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    const bool wide =
        (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
    width += wide ? 2 : 1;
    at += length;
  }
  return width;
}

// A bar `cells` wide at full scale, in eighths of a cell, as the target-count
// table draws them.
std::string fraction_bar(const ExactFraction& f, int cells) {
  // Measures the bar in eighths, the finest step the block characters can show. `cells` must not
  // be negative, since the cast would turn it into a huge count; format_vary_table() passes at
  // least 1.
  const uint64_t eighths =
      fraction_nearest_multiple(f, static_cast<uint64_t>(cells) * 8);
  std::string bar;
  for (uint64_t i = 0; i < eighths / 8; ++i) bar += "\xE2\x96\x88";
  // The remainder becomes one partial block. With 13 eighths there is one full block and 5 left
  // over, so the last byte is 0x88 + 8 - 5 = 0x8B, the left five-eighths block. A remainder of 0
  // must be skipped, as it would give 0x90, which is past the blocks that fill from the left.
  if (eighths % 8 != 0) {
    bar += "\xE2\x96";
    bar += static_cast<char>(0x88 + 8 - eighths % 8);
  }
  return bar;
}

// Maps the keyword carried in a refusal to the words of its message. An unlisted keyword comes
// back unchanged, so the message still names something.
std::string what_text(const std::string& what) {
  if (what == "deck") return "the deck's cards";
  if (what == "hand") return "the hand's cards";
  if (what == "copies") return "the copies";
  if (what == "draws") return "the cards drawn";
  if (what == "count") return "a condition's count";
  if (what == "groups") return "groups";
  if (what == "draw_kinds") return "kinds of draw card";
  if (what == "wants") return "want lines";
  if (what == "conditions") return "conditions on one want or keep line";
  if (what == "taken") return "the cards a search takes";
  if (what == "roles") return "roles";
  if (what == "members") return "members of one role";
  if (what == "keeps") return "keep lines";
  if (what == "turn") return "the turn";
  if (what == "prizes") return "the prizes";
  if (what == "smallest") return "the smallest hand kept";
  return what;
}

}  // namespace

std::string format_deck_report(const DeckDescription& d, const DeckOdds& odds,
                               bool fractions) {
  std::string text;
  add_line(text, odds.question, "the question is met (any want line)",
           fractions);
  // odds.wants[w] belongs to d.wants[w], so the description must have at least as many want lines
  // as there are odds, in the same order.
  for (size_t w = 0; w < odds.wants.size(); ++w) {
    add_line(text, odds.wants[w], "want " + d.wants[w].text, fractions);
  }
  for (size_t g = 0; g < odds.held.size(); ++g) {
    text += '\n';
    // The index is itself the number of copies held: entry 0 is the chance of holding none, entry
    // 2 of exactly two.
    for (size_t c = 0; c < odds.held[g].size(); ++c) {
      add_line(text, odds.held[g][c],
               d.groups[g].name + ": exactly " + std::to_string(c) +
                   " held at the end",
               fractions);
    }
  }
  return text;
}

std::string format_deck_csv(const DeckDescription& d, const DeckOdds& odds,
                            bool fractions) {
  std::string text = "figure,name,count,percent";
  // Must agree with the optional fields add_csv() appends, or the columns would not match their
  // headings.
  text += fractions ? ",numerator,denominator\n" : "\n";
  // The question has neither name nor count, so its row starts "question,,," before the per cent
  // figure.
  add_csv(text, "question", "", "", odds.question, fractions);
  for (size_t w = 0; w < odds.wants.size(); ++w) {
    add_csv(text, "want", d.wants[w].text, "", odds.wants[w], fractions);
  }
  for (size_t g = 0; g < odds.held.size(); ++g) {
    for (size_t c = 0; c < odds.held[g].size(); ++c) {
      add_csv(text, "held", d.groups[g].name, std::to_string(c),
              odds.held[g][c], fractions);
    }
  }
  return text;
}

std::string format_vary_table(const std::string& name,
                              const std::vector<DeckVaryRow>& rows,
                              const OutputDevice& device, bool fractions) {
  // The count column is as wide as the group's name; then the question's
  // odds in per cent, ten columns, as in the target-count table.
  constexpr int kValueWidth = 10;
  // With fewer cells than this the bars move to lines of their own, where they have more room.
  constexpr int kMinSideBarCells = 20;
  constexpr int kGap = 2;
  // At least three columns, enough for the digits of a count up to 200, the largest deck.
  const int count_width = std::max(3, display_width(name));
  const int row_width = count_width + kGap + kValueWidth;
  // The last 1 keeps the terminal's final column free. A name three columns wide makes a row of
  // 15, so 80 columns leave 80 - 15 - 2 - 1 = 62 cells. The result can be negative on a narrow
  // terminal and is used only once side_bars has shown it to be 20 or more.
  const int side_cells = device.columns - row_width - kGap - 1;
  // Fractions rule out side bars because their varying length would start the bars at different
  // columns; on a terminal the bars then go below the rows.
  const bool side_bars =
      device.terminal && !fractions && side_cells >= kMinSideBarCells;
  const bool own_line_bars = device.terminal && !side_bars;
  // The 2 covers the extra column of indent and the free last column. The lower bound of 1 keeps
  // the size valid on a terminal narrower than the name.
  const int own_line_cells = std::max(1, device.columns - count_width - 2);

  // The name is padded by display width, as padded_left() would count its bytes. The difference
  // cannot be negative, since count_width is at least the name's width.
  std::string text =
      std::string(static_cast<size_t>(count_width - display_width(name)), ' ') +
      name;
  // The 8 is the length of "question", which ends up right-aligned over the figures.
  text += std::string(kGap + kValueWidth - 8, ' ') + "question";
  if (side_bars) {
    text += std::string(kGap, ' ') + "0%";
    // Subtracts the lengths of "0%" and "100%", so the scale ends where a full bar ends. At least
    // 20 cells leave 14 spaces or more between them.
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
      // Odds too small for an eighth of a cell give an empty bar; skipping the gap as well leaves
      // no trailing spaces.
      if (!bar.empty()) text += std::string(kGap, ' ') + bar;
    }
    text += '\n';
    if (own_line_bars) {
      const std::string bar = fraction_bar(row.question, own_line_cells);
      if (!bar.empty()) {
        text += std::string(static_cast<size_t>(count_width + 1), ' ') + bar;
      }
      // Written even for an empty bar, so that each row keeps its two lines.
      text += '\n';
    }
  }
  return text;
}

// Holds the question's odds for each count and no group name. The fraction fields here and in the
// header depend on the same flag and must change together.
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

// Builds one message from the problem, its line and its values. The meaning of values[i] depends
// on the problem, so whoever fills a refusal must follow the order used in the matching case. The
// text has no final newline.
std::string deck_refusal_message(const DeckRefusal& refusal) {
  const std::vector<std::string>& v = refusal.values;
  // A value left out reads as empty text instead of an access past the end of the vector.
  const auto value = [&](size_t i) {
    return i < v.size() ? v[i] : std::string();
  };
  std::string where =
      refusal.line > 0 ? "line " + std::to_string(refusal.line) + ": " : "";
  switch (refusal.problem) {
    case DeckProblem::kTooLong:
      return "the description is longer than " + value(0) +
             " bytes, the most allowed";
    case DeckProblem::kNotUtf8:
      return where + "byte " + value(0) +
             " is not UTF-8; a description is UTF-8 text";
    case DeckProblem::kEmpty:
      return "the description is empty; it needs a deck line and a want line";
    case DeckProblem::kUnknownWord:
      return where + "unknown word '" + value(0) +
             "'; a line starts with deck, hand, group, draw, search, role, "
             "turn, prize, mulligan, keep, bottom or want, a draw or search "
             "line may end with always and each, and a turn line ends with "
             "play or draw";
    case DeckProblem::kMissingValue:
      return where + "'" + value(0) + "' is missing a value; the form is '" +
             value(1) + "'";
    case DeckProblem::kExtraWord:
      return where + "unexpected word '" + value(0) +
             "' at the end of the line";
    case DeckProblem::kNotANumber:
      return where + what_text(value(0)) + " must be a whole number, not '" +
             value(1) + "'";
    case DeckProblem::kOutOfRange:
      return where + what_text(value(0)) + " must be from " + value(2) +
             " to " + value(3) + ", not " + value(1);
    case DeckProblem::kRepeatedLine:
      return where + "a second '" + value(0) + "' line (the first is line " +
             value(1) + "); a description has one";
    case DeckProblem::kBadName:
      return where + "'" + value(0) +
             "' cannot be a name: a name is 1 to 20 letters, digits, _ or -, "
             "not digits alone";
    case DeckProblem::kNameUsedTwice:
      return where + "the name '" + value(0) + "' is already used on line " +
             value(1) +
             "; every group, role, draw and search card has a name of its own";
    case DeckProblem::kTooMany:
      return where + "too many " + what_text(value(0)) + "; at most " +
             value(1) + " are allowed";
    case DeckProblem::kCopiesOverDeck:
      return where +
             "the copies of the groups, draw and search cards come to " +
             value(0) + ", more than the deck's " + value(1) + " cards";
    case DeckProblem::kHandOverDeck:
      return where + "a hand of " + value(0) +
             " cards is larger than the deck of " + value(1) + " cards";
    case DeckProblem::kMalformedCondition:
      return where + "malformed condition '" + value(0) +
             "'; a condition is NAME>=A, NAME<=B or NAME=C (or NAME@prize>=A "
             "and so on) with a name and a whole number";
    case DeckProblem::kNotAGroup:
      return where + "'" + value(0) +
             "' is not a group; a condition names a group, a role, a draw or "
             "a search card";
    case DeckProblem::kNoDeck:
      return "the description has no deck line; it needs one, such as "
             "'deck 40' (1 to 200 cards)";
    case DeckProblem::kNoWant:
      return "the description has no want line; it needs one, such as "
             "'want NAME>=1'";
    case DeckProblem::kTooComplex:
      return "counting this description exactly would take more than " +
             value(0) +
             " states; name smaller counts in the conditions, or use fewer "
             "draw cards or a smaller hand";
    case DeckProblem::kUnknownMember:
      return where + "'" + value(0) +
             "' is not a group, a draw card or a search card of this "
             "description";
    case DeckProblem::kRoleInRole:
      return where + "'" + value(0) +
             "' is a role; a role's members are groups, draw and search cards";
    case DeckProblem::kRepeatedMember:
      return where + "'" + value(0) + "' is named twice on the line";
    case DeckProblem::kSearchNotGroup:
      return where + "'" + value(0) +
             "' is not a group; a search card takes cards of a group";
    case DeckProblem::kPrizeWithoutPrize:
      return where + "'" + value(0) +
             "' counts prized cards, but the description has no prize line";
    case DeckProblem::kNeedsLondon:
      return where + "'" + value(0) +
             "' goes only with a London mulligan ('mulligan london SMALLEST')";
    case DeckProblem::kKeepWithoutMulligan:
      return where +
             "a keep line needs a mulligan line ('mulligan london SMALLEST' "
             "or 'mulligan redraw')";
    case DeckProblem::kPrizeInKeep:
      return where + "'" + value(0) +
             "' counts prized cards, which are set aside only once a hand "
             "is kept; a keep line cannot count them";
    case DeckProblem::kPrizedWantAsKeep:
      return where + "'" + value(0) +
             "' counts prized cards, so this want line cannot decide which "
             "hand to keep; add keep lines for the mulligan";
    case DeckProblem::kRoleInBottom:
      return where + "'" + value(0) +
             "' is a role; the bottom line names groups, draw and search "
             "cards and other";
    case DeckProblem::kKeepNeverMet:
      return where +
             "no hand can meet a keep line, so a redraw would never end";
  }
  // Reached only by a problem without a case above. The switch has no default, which lets
  // compilers that check enum switches point out a newly added problem.
  return "the description is refused";
}

}  // namespace handodds
