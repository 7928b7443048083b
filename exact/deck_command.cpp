/*
 * Answers a deck request by counting exactly, and deals openings from a seed only when the request
 * gives a number of them or the solver refuses the description as too complex. The text is read
 * and parsed first, then the mode picks a full report, a table over the copies of one group, or
 * the fewest copies that reach a share. One DealtMark carries the seed, the number of openings and
 * the exceeded budget both to the dealer and to the formatters, so the printed header describes
 * the deal that was made. Other refusals end the command with the usage status.
 */
#include "exact/deck_command.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "dealer/deck_dealer.h"
#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "deck/exact_fraction.h"
#include "exact/command_input.h"
#include "exact_io/deck_report.h"
#include "text/shown_text.h"

namespace handodds {
namespace {

// On every processor, for dealing and for the solver's passes: the figures
// do not depend on the threads.
int dealing_threads() {
  // hardware_concurrency may return 0 when the number is not known, so max keeps at least one
  // thread.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

DeckDealt deal(const DeckDescription& d, const DealtMark& how) {
  return deal_deck(d, how.seed, 0, how.openings, dealing_threads());
}

// Words an abandoned deal as the refusal for a keep line never met, naming the mulligan line. The
// bracketed words give the evidence, since dealing can observe this but not prove it.
std::string never_kept(const std::string& source, const DeckDescription& d) {
  DeckRefusal refusal;
  refusal.problem = DeckProblem::kKeepNeverMet;
  refusal.line = d.mulligan_line;
  return source + ": " + deck_refusal_message(refusal) +
         " (no hand of a million dealt in a row met it)";
}

// The rows of a dealt --vary table, from 0 copies up to the first whose
// share prints as 100 per cent, or to the most copies; with `at_least`,
// only up to the first that reaches it.
std::vector<DealtVaryRow> dealt_rows(const DeckDescription& d, int32_t group,
                                     const DealtMark& how,
                                     const DecimalPercent* at_least,
                                     bool& abandoned) {
  std::vector<DealtVaryRow> rows;
  abandoned = false;
  const int32_t most = most_copies(d, group);
  // Rows are added in order from 0 copies, so the last one is the row that ended the loop or the
  // one with the most copies. The --at-least branch relies on this when it takes rows.back().
  for (int32_t copies = 0; copies <= most; ++copies) {
    const DeckDealt dealt = deal(with_copies(d, group, copies), how);
    if (dealt.abandoned) {
      abandoned = true;
      return rows;
    }
    rows.push_back({copies, dealt.question, dealt.openings});
    const ExactFraction share{std::to_string(dealt.question),
                              std::to_string(dealt.openings)};
    // The row is already stored, so the one that ends the loop is part of the result. With 4
    // copies in a deck of 5 and a hand of 2, each hand holds a copy, the share is 100 per cent and
    // no row for 5 is dealt.
    if (at_least != nullptr ? fraction_at_least(share, *at_least)
                            : prints_as_certain(share)) {
      break;
    }
  }
  return rows;
}

// Declared here because run_deck_command calls it before its definition, which stands in the
// second unnamed namespace below; both blocks are one namespace.
CommandOutcome exact_vary(const ExactRequest& request,
                          const OutputDevice& device, const DeckDescription& d,
                          int32_t group, const DeckVarying& varying);

}  // namespace

CommandOutcome run_deck_command(const ExactRequest& request,
                                const OutputDevice& device,
                                DeckFileReader reader) {
  // Worded before the read because read_command_input takes the finished message, which it uses
  // only for an input over the bound.
  DeckRefusal too_long;
  too_long.problem = DeckProblem::kTooLong;
  too_long.values = {std::to_string(kDeckMaxBytes)};
  CommandInput input;
  if (auto failed = read_command_input(request, reader,
                                       deck_refusal_message(too_long), input)) {
    return *failed;
  }
  const std::string& source = input.source;
  const DeckReading reading = read_deck_description(input.text);
  if (!reading.ok) {
    return command_failure(
        kExitUsage, source + ": " + deck_refusal_message(reading.refusal));
  }
  // Refers into reading, which must stay alive as long as d is used.
  const DeckDescription& d = reading.description;

  // Dealt when asked, or when counting exactly would exceed its budget.
  DealtMark how;
  // A count of 0 means that --simulate was not given; openings then stays 0 until a branch below
  // puts in a default.
  how.seed = request.seed;
  how.openings = request.simulate;
  const bool asked = request.simulate != 0;
  if (request.mode == ExactRequest::Mode::kDeckReport) {
    if (!asked) {
      const DeckSolving solving = solve_deck(
          d, DeckDetail::kFull, kDeckMaxStates, 0, dealing_threads());
      if (solving.ok) {
        CommandOutcome outcome = command_success(
            request.csv
                ? format_deck_csv(d, solving.odds, request.fractions)
                : format_deck_report(d, solving.odds, request.fractions));
        // A want line that can never hold is no failure: the report still goes out with its status
        // unchanged, and the notes go to err.
        for (const int32_t line : never_holding_wants(solving.odds)) {
          outcome.err += "handodds-exact: want line " + std::to_string(line) +
                         " can never hold\n";
        }
        return outcome;
      }
      // Only kTooComplex goes on to dealing. The other refusals concern the description itself,
      // such as a redraw that would never end.
      if (solving.refusal.problem != DeckProblem::kTooComplex) {
        return command_failure(
            kExitUsage, source + ": " + deck_refusal_message(solving.refusal));
      }
      // over_budget is set only when dealing replaces a count that was too large, which lets the
      // header tell that case from a deal asked for.
      how.openings = kDefaultDealt;
      how.over_budget = kDeckMaxStates;
    }
    const DeckDealt dealt = deal(d, how);
    if (dealt.abandoned)
      return command_failure(kExitUsage, never_kept(source, d));
    return command_success(
        request.csv
            ? format_deck_csv(d, dealt_odds(d, dealt), request.fractions, &how)
            : format_deck_report(d, dealt_odds(d, dealt), request.fractions,
                                 &how));
  }

  // Only groups are searched, so the name of a role is refused here as well; -1 stands for not
  // found.
  int32_t group = -1;
  for (size_t g = 0; g < d.groups.size(); ++g) {
    if (d.groups[g].name == request.vary) group = static_cast<int32_t>(g);
  }
  if (group < 0) {
    return command_failure(kExitUsage, "--vary: '" + shown_text(request.vary) +
                                           "' is not a group of " + source);
  }
  const bool vary = request.mode == ExactRequest::Mode::kDeckVary;
  if (!asked) {
    const DeckVarying varying =
        vary ? vary_group(d, group)
             : fewest_copies_reaching(d, group, request.at_least);
    if (!varying.ok && varying.refusal.problem != DeckProblem::kTooComplex) {
      return command_failure(
          kExitUsage, source + ": " + deck_refusal_message(varying.refusal));
    }
    if (varying.ok) return exact_vary(request, device, d, group, varying);
    // Each row is a deal of its own: a group going from 0 to 60 copies makes 61 rows, or 610
    // million openings at this number.
    how.openings = kDefaultDealtRow;
    how.over_budget = kDeckMaxStates;
  }
  bool abandoned = false;
  const std::vector<DealtVaryRow> rows =
      dealt_rows(d, group, how, vary ? nullptr : &request.at_least, abandoned);
  if (abandoned) return command_failure(kExitUsage, never_kept(source, d));
  if (vary) {
    return command_success(
        request.csv ? format_dealt_vary_csv(rows, how, request.fractions)
                    : format_dealt_vary_table(request.vary, rows, how,
                                              request.fractions));
  }
  // dealt_rows stops at the first row that reaches the share, so if the last row falls short, none
  // before it did.
  const DealtVaryRow& last = rows.back();
  const ExactFraction share{std::to_string(last.hits),
                            std::to_string(last.openings)};
  if (!fraction_at_least(share, request.at_least)) {
    const std::string& p = request.at_least_text;
    return command_failure(kExitNotReached,
                           "no count of " + request.vary + " from 0 to " +
                               std::to_string(most_copies(d, group)) +
                               " reaches " + shown_text(p) +
                               (p.back() == '%' ? "" : "%") +
                               " in the openings dealt (simulated)");
  }
  // The count, then the shares it was decided on: dealt shares decide
  // within their intervals, so the count next to it could be the true one.
  std::string out = std::to_string(last.copies) + "\n" + dealt_header(how);
  // Starts at the row before the deciding one, or at 0 for a single row, where the unsigned
  // subtraction would wrap.
  for (size_t i = rows.size() >= 2 ? rows.size() - 2 : 0; i < rows.size();
       ++i) {
    out += std::to_string(rows[i].copies) +
           " copies: " + share_text(rows[i].hits, rows[i].openings) +
           "%  [simulated, " +
           "99.9%: " + interval_text(rows[i].hits, rows[i].openings) + "]\n";
  }
  out += "the decision is within these intervals, not exact\n";
  return command_success(out);
}

namespace {

CommandOutcome exact_vary(const ExactRequest& request,
                          const OutputDevice& device, const DeckDescription& d,
                          int32_t group, const DeckVarying& varying) {
  if (request.mode == ExactRequest::Mode::kDeckVary) {
    return command_success(
        request.csv ? format_vary_csv(varying.rows, request.fractions)
                    : format_vary_table(request.vary, varying.rows, device,
                                        request.fractions));
  }
  // An unreached share has a status of its own, apart from the one for a refused request. The per
  // cent sign is added only when the text lacks it, so 70 and 70% both show as 70%.
  if (!varying.fewest) {
    const std::string& p = request.at_least_text;
    return command_failure(kExitNotReached,
                           "no count of " + request.vary + " from 0 to " +
                               std::to_string(most_copies(d, group)) +
                               " reaches " + shown_text(p) +
                               (p.back() == '%' ? "" : "%"));
  }
  return command_success(std::to_string(*varying.fewest) + "\n");
}

}  // namespace
}  // namespace handodds
