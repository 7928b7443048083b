#include "console/exact_command.h"

#include <cstdint>
#include <limits>

#include "simulation/exact_odds.h"
#include "simulation/limits.h"
#include "simulation/report.h"

namespace handodds {
namespace {

constexpr char kName[] = "handodds-exact";

// The usage text, with the labels taken from the report itself.
std::string help_text() {
  std::string text =
      "Usage: handodds-exact DECK TARGETS\n"
      "\n"
      "Prints the exact odds that a six-card opening hand holds target\n"
      "cards, for a fairly shuffled deck of DECK cards of which TARGETS are\n"
      "target cards and one is the extra-draw card. When the opening hand\n"
      "holds the extra-draw card and no target card, three more cards are\n"
      "dealt and their target cards count as well.\n"
      "\n"
      "The seven lines are those of the handodds report, in per cent with\n"
      "six decimals: at least one target card (";
  text += report_label(0, LabelEncoding::kUtf8);
  text += "), then exactly one to\nsix (";
  for (int line = 1; line < kReportLines; ++line) {
    if (line > 1) text += ' ';
    text += report_label(line, LabelEncoding::kUtf8);
  }
  text +=
      ").\n"
      "\n"
      "DECK is 6 to 200. TARGETS is 0 to 199, and at least 1, 2 or 3 for a\n"
      "deck of 6, 7 or 8 cards; a TARGETS of DECK or more makes every card a\n"
      "target card.\n"
      "\n"
      "Exit status: 0 on success, 1 if the output cannot be written, 2 for\n"
      "missing, malformed or out-of-range arguments.\n";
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

}  // namespace

CommandOutcome run_exact_command(const std::vector<std::string>& args) {
  std::vector<std::string> operands;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended && (arg == "--help" || arg == "-h")) {
      CommandOutcome outcome;
      outcome.out = help_text();
      return outcome;
    }
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && looks_like_option(arg)) {
      return usage_error("unknown option '" + arg + "'");
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() < 2) {
    return usage_error(operands.empty() ? "missing DECK and TARGETS"
                                        : "missing TARGETS");
  }
  if (operands.size() > 2) {
    return usage_error("too many arguments: '" + operands[2] + "'");
  }

  int32_t deck = 0;
  int32_t targets = 0;
  if (!parse_number(operands[0], deck)) {
    return usage_error("DECK must be a whole number, not '" + operands[0] +
                       "'");
  }
  if (!deck_size_allowed(deck)) {
    return usage_error("DECK must be from " + std::to_string(kMinDeckSize) +
                       " to " + std::to_string(kMaxDeckSize) + ", not " +
                       operands[0]);
  }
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

  CommandOutcome outcome;
  outcome.out = format_report_lines(exact_percentages(deck, targets),
                                    LabelEncoding::kUtf8);
  return outcome;
}

}  // namespace handodds
