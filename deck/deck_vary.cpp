#include "deck/deck_vary.h"

namespace handodds {
namespace {

DeckVarying too_complex(int64_t max_states) {
  // Quotes the caller's whole limit, not what was left of it when the solver gave up.
  DeckVarying varying;
  varying.refusal.problem = DeckProblem::kTooComplex;
  varying.refusal.values = {std::to_string(max_states)};
  return varying;
}

}  // namespace

int32_t most_copies(const DeckDescription& d, int32_t group) {
  int32_t used = 0;
  for (const DeckGroup& g : d.groups) used += g.copies;
  for (const DeckDrawKind& k : d.draws) used += k.copies;
  // With deck 40, groups of 9 and 6 and draw cards of 2 and 1, 18 cards are named and 22 are not,
  // so the first group can grow to 9 + 22 = 31.
  return d.groups[group].copies + (d.deck - used);
}

DeckDescription with_copies(const DeckDescription& d, int32_t group,
                            int32_t copies) {
  DeckDescription changed = d;
  changed.groups[group].copies = copies;
  return changed;
}

namespace {

// Solves the question for 0, 1, 2, ... copies of the group, all counts
// sharing one budget of states, and hands each count's odds to `row` until
// it returns false or no other card is left.
template <typename Row>
DeckVarying over_copies(const DeckDescription& d, int32_t group,
                        int64_t max_states, Row row) {
  DeckVarying varying;
  int64_t budget = max_states;
  const int32_t most = most_copies(d, group);
  for (int32_t copies = 0; copies <= most; ++copies) {
    const DeckSolving solving = solve_deck(with_copies(d, group, copies),
                                           DeckDetail::kQuestionOnly, budget);
    ExactFraction question = solving.odds.question;
    if (!solving.ok) {
      if (solving.refusal.problem != DeckProblem::kKeepNeverMet) {
        return too_complex(max_states);
      }
      // A redraw that no hand with so many copies can end keeps no hand,
      // so it never meets the question.
      question = {"0", "1"};
    }
    budget -= solving.states;
    if (!row(varying, copies, question)) break;
  }
  varying.ok = true;
  return varying;
}

}  // namespace

DeckVarying vary_group(const DeckDescription& d, int32_t group,
                       int64_t max_states) {
  return over_copies(
      d, group, max_states,
      [](DeckVarying& varying, int32_t copies, const ExactFraction& question) {
        // Stored before the test so that the first row printing as certain is part of the table.
        varying.rows.push_back({copies, question});
        return !prints_as_certain(question);
      });
}

DeckVarying fewest_copies_reaching(const DeckDescription& d, int32_t group,
                                   const DecimalPercent& p,
                                   int64_t max_states) {
  return over_copies(d, group, max_states,
                     [&p](DeckVarying& varying, int32_t copies,
                          const ExactFraction& question) {
                       // If no count gets past this line, `fewest` stays empty and the result is
                       // still ok.
                       if (!fraction_at_least(question, p)) return true;
                       varying.fewest = copies;
                       return false;
                     });
}

}  // namespace handodds
