#include "exact/deck_command.h"

#include <string>
#include <utility>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "exact/deck_report.h"
#include "text/shown_text.h"

namespace handodds {

CommandOutcome run_deck_command(const ExactRequest& request,
                                const OutputDevice& device,
                                DeckFileReader reader) {
  const std::string source = request.deck_file == "-"
                                 ? std::string("standard input")
                                 : shown_text(request.deck_file);
  std::string text;
  switch (reader(request.deck_file, kDeckMaxBytes, text)) {
    case DeckInputStatus::kRead:
      break;
    case DeckInputStatus::kCannotRead:
      return command_failure(kExitUsage, "cannot read " + source);
    case DeckInputStatus::kTooLong: {
      DeckRefusal refusal;
      refusal.problem = DeckProblem::kTooLong;
      refusal.values = {std::to_string(kDeckMaxBytes)};
      return command_failure(kExitUsage,
                             source + ": " + deck_refusal_message(refusal));
    }
  }
  const DeckReading reading = read_deck_description(text);
  if (!reading.ok) {
    return command_failure(
        kExitUsage, source + ": " + deck_refusal_message(reading.refusal));
  }
  const DeckDescription& d = reading.description;

  if (request.mode == ExactRequest::Mode::kDeckReport) {
    const DeckSolving solving = solve_deck(d);
    if (!solving.ok) {
      return command_failure(
          kExitUsage, source + ": " + deck_refusal_message(solving.refusal));
    }
    return command_success(
        request.csv ? format_deck_csv(d, solving.odds, request.fractions)
                    : format_deck_report(d, solving.odds, request.fractions));
  }

  int32_t group = -1;
  for (size_t g = 0; g < d.groups.size(); ++g) {
    if (d.groups[g].name == request.vary) group = static_cast<int32_t>(g);
  }
  if (group < 0) {
    return command_failure(kExitUsage, "--vary: '" + shown_text(request.vary) +
                                           "' is not a group of " + source);
  }
  if (request.mode == ExactRequest::Mode::kDeckVary) {
    const DeckVarying varying = vary_group(d, group);
    if (!varying.ok) {
      return command_failure(
          kExitUsage, source + ": " + deck_refusal_message(varying.refusal));
    }
    return command_success(
        request.csv ? format_vary_csv(varying.rows, request.fractions)
                    : format_vary_table(request.vary, varying.rows, device,
                                        request.fractions));
  }
  const DeckVarying varying =
      fewest_copies_reaching(d, group, request.at_least);
  if (!varying.ok) {
    return command_failure(
        kExitUsage, source + ": " + deck_refusal_message(varying.refusal));
  }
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

}  // namespace handodds
