/*
 * Renders the tallies of dealt openings as text or CSV. Both deck formats walk the one list that
 * figures() builds, so they show the same shares in the same order, while the --vary formats take
 * rows already tallied. Shares go to percent_text as integer fractions; interval bounds are
 * doubles from wilson_interval. The openings must be at least 1, because shares and means are
 * divided by them.
 */
#include "exact_io/dealt_report.h"

#include <algorithm>

#include "dealer/share_interval.h"
#include "deck/exact_fraction.h"
#include "odds/percentage.h"

namespace handodds {
namespace {

constexpr int kPercentWidth = 11;  // "100.000000%"

// A cell already wide enough comes back whole, so a long one pushes its line out rather than
// losing digits. The test also keeps the unsigned subtraction from wrapping.
std::string padded_left(const std::string& cell, size_t width) {
  return cell.size() >= width ? cell
                              : std::string(width - cell.size(), ' ') + cell;
}

// Euclid's algorithm. When one argument is zero the other is returned, so 0 hits of 1000 gives
// 1000 and the share reduces to 0/1.
uint64_t gcd(uint64_t a, uint64_t b) {
  while (b != 0) {
    const uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Takes a share between 0 and 1 and leaves the per cent sign to the caller, since the CSV prints
// none.
std::string bound_text(double bound) {
  return format_percentage(100.0 * bound);
}

// One figure of a dealt report.
struct Figure {
  std::string figure;  // the CSV's figure column
  std::string name;
  // Text, not a number, so that it can be empty for figures that have no count; the report's
  // grouping tests for that.
  std::string count;
  std::string label;  // the text report's
  uint64_t hits = 0;
};

// Each entry of a distribution, up to the largest count dealt.
void add_counts(std::vector<Figure>& out, const char* figure,
                const std::string& name, const std::vector<uint64_t>& counts,
                const char* what) {
  // Stays 0 when every entry is zero, so the row for 0 is still written. Zeros below the largest
  // count dealt are kept: {5, 0, 3, 0} gives rows 0, 1 and 2.
  size_t last = 0;
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] != 0) last = c;
  }
  // The size test covers an empty vector, where last is 0 but there is no entry to read.
  for (size_t c = 0; c <= last && c < counts.size(); ++c) {
    out.push_back({figure, name, std::to_string(c),
                   name + ": exactly " + std::to_string(c) + " " + what,
                   counts[c]});
  }
}

// The tallies must come from the same description: wants, groups and roles are matched to them by
// index alone. The order here is the order of the output, and the report's blank lines depend on
// the rows of a group standing together.
std::vector<Figure> figures(const DeckDescription& d, const DeckDealt& t) {
  std::vector<Figure> out;
  out.push_back(
      {"question", "", "", "the question is met (any want line)", t.question});
  for (size_t w = 0; w < d.wants.size(); ++w) {
    out.push_back(
        {"want", d.wants[w].text, "", "want " + d.wants[w].text, t.wants[w]});
  }
  for (size_t g = 0; g < d.groups.size(); ++g) {
    add_counts(out, "held", d.groups[g].name, t.held[g], "held at the end");
  }
  for (size_t r = 0; r < d.roles.size(); ++r) {
    add_counts(out, "role", d.roles[r].name, t.role_held[r], "held at the end");
  }
  // Bounded by the tally, not by the groups, so an empty one adds no rows.
  for (size_t g = 0; g < t.prized.size(); ++g) {
    add_counts(out, "prized", d.groups[g].name, t.prized[g], "prized");
  }
  // Element 0 is the end of turn 1, hence the added 1 in both the count and the label.
  if (d.turn > 0) {
    for (size_t turn = 0; turn < t.question_at_turn.size(); ++turn) {
      out.push_back(
          {"turn", "", std::to_string(turn + 1),
           "the question is met at the end of turn " + std::to_string(turn + 1),
           t.question_at_turn[turn]});
    }
  }
  // Trailing zeros are dropped as in add_counts, but the name stays empty, so all these rows form
  // one block in the report.
  if (d.mulligan == DeckMulligan::kLondon) {
    size_t last = 0;
    for (size_t m = 0; m < t.mulligans.size(); ++m) {
      if (t.mulligans[m] != 0) last = m;
    }
    for (size_t m = 0; m <= last; ++m) {
      out.push_back({"kept_after", "", std::to_string(m),
                     "kept after exactly " + std::to_string(m) + " mulligans",
                     t.mulligans[m]});
    }
    out.push_back(
        {"keep_met", "", "", "the hand kept meets a keep line", t.keep_met});
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    out.push_back({"shuffled_back", "", "", "the first hand is shuffled back",
                   t.first_hand_back});
  }
  return out;
}

// The mean number of redraws, six decimals, rounded to the nearest (a
// half up) in integers.
std::string mean_text(uint64_t total, uint64_t openings) {
  // Adding half the divisor before dividing rounds to nearest: 2 redraws in 3 openings give
  // 4000003 / 6 = 666667, printed 0.666667. The product needs 128 bits, as it would pass 64 once
  // the total exceeds about 9.2 million million.
  const unsigned __int128 scaled =
      (static_cast<unsigned __int128>(total) * 2000000 + openings) /
      (2 * static_cast<unsigned __int128>(openings));
  const uint64_t whole = static_cast<uint64_t>(scaled / 1000000);
  // The remainder loses its leading zeros as a number, so they are put back: 50000 must print as
  // .050000.
  std::string part = std::to_string(static_cast<uint64_t>(scaled % 1000000));
  return std::to_string(whole) + "." + std::string(6 - part.size(), '0') + part;
}

}  // namespace

std::string share_text(uint64_t hits, uint64_t openings) {
  // Lowest terms before the conversion: 250 hits of 1000 are passed on as 1/4.
  const uint64_t g = gcd(hits, openings);
  return percent_text(
      ExactFraction{std::to_string(hits / g), std::to_string(openings / g)});
}

std::string interval_text(uint64_t hits, uint64_t openings) {
  const ShareInterval i = wilson_interval(hits, openings);
  return bound_text(i.low) + "% to " + bound_text(i.high) + "%";
}

std::string dealt_header(const DealtHow& how) {
  std::string text = "simulated: ";
  // A positive over_budget puts the reason before the count; 0 puts "as asked" after it instead.
  if (how.over_budget > 0) {
    text += "counting exactly would take more than " +
            std::to_string(how.over_budget) + " states, so ";
  }
  text += std::to_string(how.openings) + " openings were dealt";
  if (how.over_budget == 0) text += " as asked";
  text += " with seed " + std::to_string(how.seed) + " (--simulate " +
          std::to_string(how.openings) + " --seed " + std::to_string(how.seed) +
          " deals them again); each figure is the share of them, with its "
          "99.9% Wilson score interval\n";
  return text;
}

std::string format_dealt_report(const DeckDescription& d,
                                const DeckDealt& dealt, const DealtHow& how,
                                bool fractions) {
  std::string text = dealt_header(how);
  // Starts as the first figure's kind, so no blank line follows the header.
  std::string last_figure = "question";
  for (const Figure& f : figures(d, dealt)) {
    // A blank line between the kinds of figure and between groups, as the
    // exact report has them.
    const std::string kind = f.figure + (f.count.empty() ? "" : f.name);
    // Want lines sit directly under the question, yet still update last_figure, so the first held
    // group gets its blank line. Adding the name for counted rows is what parts one group from the
    // next.
    if (f.figure != "want" && kind != last_figure) text += '\n';
    last_figure = kind;
    text +=
        padded_left(share_text(f.hits, dealt.openings) + "%", kPercentWidth);
    text += "  " + f.label +
            "  [simulated, 99.9%: " + interval_text(f.hits, dealt.openings) +
            "]";
    if (fractions) {
      text += "  (" + std::to_string(f.hits) + "/" +
              std::to_string(dealt.openings) + ")";
    }
    text += '\n';
  }
  // A mean is not a share of the openings, so it has no interval and stays out of figures(), and
  // therefore out of the CSV.
  if (d.mulligan == DeckMulligan::kRedraw) {
    text += "\n" + mean_text(dealt.redraws, dealt.openings) +
            "  redraws on average before a hand is kept  [simulated]\n";
  }
  return text;
}

std::string format_dealt_csv(const DeckDescription& d, const DeckDealt& dealt,
                             const DealtHow& how, bool fractions) {
  std::string text = "figure,name,count,percent,low,high,method,openings,seed";
  text += fractions ? ",numerator,denominator\n" : "\n";
  // The openings and the seed belong to the whole run, so every row ends the same way.
  const std::string tail = ",simulated," + std::to_string(dealt.openings) +
                           "," + std::to_string(how.seed);
  for (const Figure& f : figures(d, dealt)) {
    const ShareInterval i = wilson_interval(f.hits, dealt.openings);
    text += f.figure + ',' + f.name + ',' + f.count + ',' +
            share_text(f.hits, dealt.openings) + ',' + bound_text(i.low) + ',' +
            bound_text(i.high) + tail;
    // The raw tallies, not the reduced fraction behind the percentage.
    if (fractions) {
      text +=
          ',' + std::to_string(f.hits) + ',' + std::to_string(dealt.openings);
    }
    text += '\n';
  }
  return text;
}

std::string format_dealt_vary_table(const std::string& name,
                                    const std::vector<DealtVaryRow>& rows,
                                    const DealtHow& how, bool fractions) {
  std::string text = dealt_header(how);
  // At least 3 wide, and wider for a long name, so that the heading and the copies below it end in
  // the same column.
  const size_t count_width = std::max<size_t>(3, name.size());
  text += padded_left(name, count_width) + "    question  99.9% interval\n";
  for (const DealtVaryRow& row : rows) {
    text += padded_left(std::to_string(row.copies), count_width);
    // Ten characters hold 100.000000, and with the two spaces they match the twelve of "
    // question" in the heading.
    text += "  " + padded_left(share_text(row.hits, row.openings), 10);
    text += "  [simulated, " + interval_text(row.hits, row.openings) + "]";
    if (fractions) {
      text += "  (" + std::to_string(row.hits) + "/" +
              std::to_string(row.openings) + ")";
    }
    text += '\n';
  }
  return text;
}

std::string format_dealt_vary_csv(const std::vector<DealtVaryRow>& rows,
                                  const DealtHow& how, bool fractions) {
  std::string text = "copies,question,low,high,method,openings,seed";
  text += fractions ? ",numerator,denominator\n" : "\n";
  for (const DealtVaryRow& row : rows) {
    // Each row is measured against its own openings; only the seed comes from `how`.
    const ShareInterval i = wilson_interval(row.hits, row.openings);
    text += std::to_string(row.copies) + ',' +
            share_text(row.hits, row.openings) + ',' + bound_text(i.low) + ',' +
            bound_text(i.high) + ",simulated," + std::to_string(row.openings) +
            ',' + std::to_string(how.seed);
    if (fractions) {
      text +=
          ',' + std::to_string(row.hits) + ',' + std::to_string(row.openings);
    }
    text += '\n';
  }
  return text;
}

}  // namespace handodds
