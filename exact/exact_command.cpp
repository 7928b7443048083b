/*
 * Runs the handodds-exact command from its arguments to a finished outcome. The arguments are
 * parsed in full into one request, whose mode then picks the branch: help, version, a single
 * report, the fewest targets for given odds, a deck description, a deck list or the full table.
 * Results come back as a CommandOutcome with a status and text instead of being printed, which
 * lets the tests call the command directly. Deck descriptions and lists are handed to their own
 * commands together with the reader that fetches their input.
 */
#include "exact/exact_command.h"

#include <optional>
#include <utility>

#include "exact/deck_command.h"
#include "exact/list_command.h"
#include "exact/version.h"
#include "exact_io/exact_args.h"
#include "exact_io/exact_output.h"
#include "odds/exact_odds.h"
#include "odds/report.h"
#include "text/shown_text.h"

namespace handodds {
namespace {

constexpr char kName[] = "handodds-exact";

// The usage text, with the labels taken from the report itself.
std::string help_text() {
  // Collects labels 1 to kReportLines - 1, separated by spaces, for the "exactly one to six"
  // passage. Label 0, for at least one target card, is left out here because the text names it
  // separately. Starting from label 1 avoids a leading space.
  std::string labels = report_label(1, LabelEncoding::kUtf8);
  for (int line = 2; line < kReportLines; ++line) {
    labels += ' ';
    labels += report_label(line, LabelEncoding::kUtf8);
  }
  // The wording is fixed apart from the inserted labels and heading. Limits, option names and exit
  // statuses are typed by hand, so a change to the parser or the limits needs the same change
  // here. The tests compare the first two usage lines exactly.
  std::string text =
      "Usage: handodds-exact [--csv] DECK [TARGETS]\n"
      "       handodds-exact DECK --at-least P\n"
      "       handodds-exact [--csv] [--fractions] --deck FILE [--vary NAME]\n"
      "                      [--simulate N] [--seed S]\n"
      "       handodds-exact --deck FILE --vary NAME --at-least P\n"
      "                      [--simulate N] [--seed S]\n"
      "       handodds-exact --list FILE\n"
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
  // The line break before "one to six" is placed by hand, because the labels that follow add to
  // the length of that line.
  text += "), then exactly\none to six (" + labels +
          ").\n"
          "\n"
          "Without TARGETS, prints a table with a row for every target count\n"
          "(the ";
  // Inserted from the constant instead of typed, so the help follows a change to the column's
  // heading.
  text += kTargetsHeading;
  text +=
      " column) from the least the deck allows up to the first whose\n"
      "odds of at least one target card print as 100.000000, with the\n"
      "same seven figures in per cent (without the percent signs). On a\n"
      "terminal every row also gets a bar of its odds of at least one\n"
      "target card, drawn to the terminal's width.\n"
      "\n"
      "With --deck, reads a description of your own deck and question from\n"
      "FILE (- for standard input) and prints the exact odds that the\n"
      "question is met, each want line's odds and each group's odds of\n"
      "holding exactly 0, 1, 2, ... of it; --vary NAME prints a row for\n"
      "every count of the group NAME instead, its copies taking the place of\n"
      "other cards, and with --at-least P only the fewest copies whose odds\n"
      "are P per cent or more (exit status 1 when no count reaches P). The\n"
      "description's form is in man handodds-exact.\n"
      "\n"
      "Where counting exactly would take more than a million states, the\n"
      "openings are dealt instead: 100000000 of them (10000000 for each\n"
      "row of --vary) on every processor, each figure printed as the share\n"
      "of them with its 99.9% Wilson score interval, marked simulated, with\n"
      "the seed that deals the same figures again.\n"
      "\n"
      "With --list, reads the deck list you already have from FILE (- for\n"
      "standard input): a text list as deck builders export it, a deck file\n"
      "of card numbers or a link of card numbers. It prints a description of\n"
      "its main deck, a group for each card, for you to finish with the\n"
      "question and give to --deck.\n"
      "\n"
      "Options:\n"
      "  --at-least P, --at-least=P\n"
      "                print only the fewest target cards whose exact odds\n"
      "                of at least one target card are P per cent or more\n"
      "                (P a decimal number from 0 to 100; every such P has\n"
      "                an answer). Not with TARGETS or --csv.\n"
      "  --csv         print the rows as comma-separated values under the\n"
      "                header targets,at_least_one,exactly_1,...,exactly_6,\n"
      "                the odds in per cent with every digit of a double.\n"
      "  --deck FILE   the odds of the deck description in FILE.\n"
      "  --vary NAME   with --deck: the table over the copies of group NAME.\n"
      "  --fractions   with --deck: the exact fractions beside the per cents.\n"
      "  --list FILE   the deck list in FILE as a description to finish.\n"
      "  --simulate N  with --deck: deal N openings (for each row of --vary)\n"
      "                instead of counting, for any description (N from 1\n"
      "                to 1000000000000).\n"
      "  --seed S      with --deck: the seed of the openings dealt (0 to\n"
      "                18446744073709551615; 1 when not given).\n"
      "  -h, --help    print this text.\n"
      "  --version     print the version.\n"
      "\n"
      "DECK is 6 to 200. TARGETS is 0 to 199, and at least 1, 2 or 3 for a\n"
      "deck of 6, 7 or 8 cards; a TARGETS of DECK or more makes every card a\n"
      "target card.\n"
      "\n"
      "Exit status: 0 on success, 1 if the output cannot be written, 2 for\n"
      "missing, malformed or out-of-range arguments or a refused deck\n"
      "description or list.\n";
  return text;
}

// Ends a refused command line with the usage status and a pointer to --help. The message is passed
// without the leading "handodds-exact: " and without a final newline; the tests expect both in the
// error text, and command_failure() supplies them.
CommandOutcome usage_error(const std::string& message) {
  return command_failure(kExitUsage, message + "\nTry '" + kName +
                                         " --help' for more information.");
}

}  // namespace

// Nothing is computed until parsing has succeeded, so the branches rely on the ranges and option
// combinations the parser has accepted. `device` matters to the table and the deck modes; `reader`
// is used only by the deck and list modes, and a test can pass its own in place of real files.
CommandOutcome run_exact_command(const std::vector<std::string>& args,
                                 const OutputDevice& device,
                                 DeckFileReader reader) {
  ExactRequest request;
  std::string error;
  if (!parse_exact_args(args, request, error)) return usage_error(error);
  // Each mode returns from its case except kTable, which leaves the switch for the code after it.
  switch (request.mode) {
    case ExactRequest::Mode::kHelp:
      return command_success(help_text());
    case ExactRequest::Mode::kVersion:
      return command_success(std::string(kName) + " " + kVersion + "\n");
    case ExactRequest::Mode::kReport: {
      const ExactRow row = exact_row(request.deck, request.targets);
      // The single row is wrapped in a list to go through the same formatter as the whole table,
      // so it gets the same header and digits.
      if (request.csv) return command_success(format_csv({row}));
      return command_success(
          format_report_lines(row.percentages, LabelEncoding::kUtf8));
    }
    case ExactRequest::Mode::kAtLeast: {
      const std::optional<int32_t> targets =
          fewest_targets_reaching(request.deck, request.at_least);
      // Tests whether there is an answer, not whether it is zero: 0 is a valid count, and a deck
      // of 40 with a P of 0 prints "0".
      if (!targets) {
        // Never for a P of 100 or less: a deck of N cards with N - 6
        // target cards always deals one.
        const std::string& p = request.at_least_text;
        // P is quoted as the user typed it, which may include the sign; the check keeps "80%" from
        // being shown as "80%%". back() needs a text that is not empty, and the parser refuses an
        // empty P.
        const bool has_sign = p.back() == '%';
        return command_failure(kExitNotReached,
                               "no target count reaches " + shown_text(p) +
                                   (has_sign ? "" : "%") + " for a deck of " +
                                   std::to_string(request.deck) + " cards");
      }
      return command_success(std::to_string(*targets) + "\n");
    }
    // The three deck modes share one command, which gets the whole request and tells them apart
    // itself.
    case ExactRequest::Mode::kDeckReport:
    case ExactRequest::Mode::kDeckVary:
    case ExactRequest::Mode::kDeckAtLeast:
      return run_deck_command(request, device, reader);
    case ExactRequest::Mode::kList:
      // A list becomes a description, not a table, so the output device is not passed on.
      return run_list_command(request, reader);
    case ExactRequest::Mode::kTable:
      break;
  }
  // Both formats print the same rows, from the least count the deck allows to the first that
  // prints as 100.000000. For 40 cards these are the counts 0 to 34, 35 rows.
  const std::vector<ExactRow> rows = exact_table(request.deck);
  // The CSV form is chosen before the device is looked at, so it has no bars even on a terminal.
  if (request.csv) return command_success(format_csv(rows));
  return command_success(format_table(rows, device));
}

}  // namespace handodds
