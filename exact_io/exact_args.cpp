/*
 * Turns the command line into an ExactRequest, or into one error sentence and false.
 * parse_exact_args first sweeps the arguments, setting flags and collecting option values and
 * operands as raw text, and only then checks which of them go together. That order lets options
 * and operands come in any sequence. The modes are tried in turn: --list, then --deck through
 * parse_deck_request, then the plain DECK and TARGETS forms. On failure the request may be partly
 * filled, so use it only after true.
 */
#include "exact_io/exact_args.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "rule/rule.h"
#include "text/shown_text.h"

namespace handodds {
namespace {

// A dash followed by a digit is taken as a negative number, so -5 goes on as an operand and is
// judged there as a number. A lone "-" is not an option either.
bool looks_like_option(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
}

// Relies on parse_percent having dropped trailing zeros: 100.00 arrives with no decimals and
// passes, while 100.5 keeps its "5" and fails. Negative values arrive as whole = -1.
bool percent_in_range(const DecimalPercent& p) {
  return p.whole >= 0 &&
         (p.whole < 100 || (p.whole == 100 && p.decimals.empty()));
}

// Finishes a --deck request. Values are checked before combinations, and the mode is set last: a
// report without --vary, a table with it, or a search when --at-least is given too.
bool parse_deck_request(const std::string& deck_file,
                        const std::optional<std::string>& vary,
                        const std::optional<std::string>& at_least,
                        const std::optional<std::string>& simulate,
                        const std::optional<std::string>& seed,
                        const std::vector<std::string>& operands,
                        ExactRequest& request, std::string& error) {
  auto refuse = [&](const std::string& message) {
    error = message;
    return false;
  };
  // parse_count has to come first in the chain, since the two tests after it read the number it
  // stores.
  if (simulate &&
      (!parse_count(*simulate, request.simulate) || request.simulate == 0 ||
       request.simulate > kMostSimulated)) {
    return refuse("--simulate takes a number of openings from 1 to " +
                  std::to_string(kMostSimulated) + ", not '" +
                  shown_text(*simulate) + "'");
  }
  if (seed && !parse_count(*seed, request.seed)) {
    return refuse("--seed takes a whole number from 0 to " +
                  std::to_string(~uint64_t{0}) + ", not '" + shown_text(*seed) +
                  "'");
  }
  if (!operands.empty()) {
    return refuse("--deck cannot be used with DECK or TARGETS ('" +
                  shown_text(operands[0]) + "')");
  }
  if (deck_file.empty()) return refuse("--deck needs a FILE, or - for stdin");
  request.deck_file = deck_file;
  // Tested before the early return for a plain report, which would otherwise drop the --at-least
  // value without a word.
  if (at_least && !vary) return refuse("--at-least with --deck needs --vary");
  if (!vary) {
    request.mode = ExactRequest::Mode::kDeckReport;
    return true;
  }
  request.vary = *vary;
  if (!at_least) {
    request.mode = ExactRequest::Mode::kDeckVary;
    return true;
  }
  if (request.csv) return refuse("--at-least cannot be used with --csv");
  if (request.fractions) {
    return refuse("--at-least cannot be used with --fractions");
  }
  if (!parse_percent(*at_least, request.at_least)) {
    return refuse("P must be a number, not '" + shown_text(*at_least) + "'");
  }
  if (!percent_in_range(request.at_least)) {
    return refuse("P must be from 0 to 100, not " + shown_text(*at_least));
  }
  // The text is kept as typed beside the parsed value, which has lost its trailing zeros and any
  // per cent sign.
  request.at_least_text = *at_least;
  request.mode = ExactRequest::Mode::kDeckAtLeast;
  return true;
}

}  // namespace

bool parse_count(const std::string& text, uint64_t& value) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying, because unsigned arithmetic would wrap silently. With
    // v at 1844674407370955161, a next digit of 5 gives exactly the largest 64-bit value and is
    // accepted, while 6 is refused. The output is left alone on every failure.
    if (v > (~uint64_t{0} - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

// Returns false only for text that is not a number, including a sign on its own. A number too
// large for 32 bits is clamped to the nearest limit, so the caller can complain about its range
// and not its form.
bool parse_number(const std::string& text, int32_t& value) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at == text.size()) return false;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    magnitude = magnitude * 10 + (text[at] - '0');
    // The cap stops the sum from overflowing however many digits follow, and 2^32 still lies
    // beyond both 32-bit limits, so the clamp below takes effect: 99999999999 ends as 2147483647.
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

bool parse_percent(const std::string& text, DecimalPercent& p) {
  size_t at = 0;
  size_t end = text.size();
  // One per cent sign at the end is optional. The digits are then checked against the shortened
  // end, so "50%%" is refused.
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
    // Capping at 1000 avoids overflow and keeps the verdict, since anything capped is still above
    // 100.
    whole = std::min<int64_t>(whole * 10 + (text[at] - '0'), 1000);
    any_digit = true;
    nonzero |= text[at] != '0';
  }
  // The decimals stay as text, so no digit is lost to binary rounding.
  std::string decimals;
  if (at < end && text[at] == '.') {
    for (++at; at < end && text[at] >= '0' && text[at] <= '9'; ++at) {
      decimals += text[at];
      any_digit = true;
      nonzero |= text[at] != '0';
    }
  }
  // One digit on either side of the point is enough: ".5" and "5." are read, but "." and "%" are
  // not. Leftover characters, as in "5x", refuse the text.
  if (!any_digit || at != end) return false;
  // Zeros at the end change nothing; the comparison need not see them.
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  p.whole = static_cast<int32_t>(whole);
  p.decimals = decimals;
  // Any value below zero becomes -1, which is enough for the range check. "-0.0" has no digit
  // other than 0 and is read as plain zero.
  if (negative && nonzero) {
    p.whole = -1;
    p.decimals.clear();
  }
  return true;
}

bool parse_exact_args(const std::vector<std::string>& args,
                      ExactRequest& request, std::string& error) {
  request = ExactRequest();
  auto refuse = [&](const std::string& message) {
    error = message;
    return false;
  };
  std::vector<std::string> operands;
  bool options_ended = false;
  std::optional<std::string> at_least;
  std::optional<std::string> deck_file;
  std::optional<std::string> list_file;
  std::optional<std::string> vary;
  std::optional<std::string> simulate;
  std::optional<std::string> seed;
  // An option's value, given as `--name VALUE` or `--name=VALUE`.
  const auto value_option = [&](size_t& i, const std::string& name,
                                std::optional<std::string>& value,
                                bool& matched) {
    const std::string& arg = args[i];
    // Two results are kept apart: the return value is false only when the value is missing, with
    // the error already set, while matched tells whether this argument was the named option at
    // all.
    matched = true;
    if (arg == name) {
      if (i + 1 == args.size()) {
        error = "option '" + name + "' needs a value";
        return false;
      }
      // Moves the caller's index past the value. The value is taken whatever it looks like, so a
      // lone "-" for stdin works.
      value = args[++i];
    } else if (arg.rfind(name + "=", 0) == 0) {
      value = arg.substr(name.size() + 1);
    } else {
      matched = false;
    }
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended) {
      operands.push_back(arg);
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once, so later arguments are not looked at and no combination is checked. A bad
      // option standing earlier is still refused first.
      request.mode = ExactRequest::Mode::kHelp;
      return true;
    } else if (arg == "--version") {
      request.mode = ExactRequest::Mode::kVersion;
      return true;
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--csv") {
      request.csv = true;
    } else if (arg == "--fractions") {
      request.fractions = true;
    } else if (arg == "--at-least") {
      if (i + 1 == args.size()) {
        return refuse("option '--at-least' needs a value P");
      }
      at_least = args[++i];
    } else if (arg.rfind("--at-least=", 0) == 0) {
      at_least = arg.substr(std::string("--at-least=").size());
    } else if (arg.rfind("--deck", 0) == 0 || arg.rfind("--vary", 0) == 0 ||
               arg.rfind("--list", 0) == 0 || arg.rfind("--simulate", 0) == 0 ||
               arg.rfind("--seed", 0) == 0) {
      // The prefix test above lets in words such as --deckx, so each name is tried in turn until
      // one matches exactly or with "=". If none does, the option is unknown.
      bool matched = false;
      if (!value_option(i, "--deck", deck_file, matched)) return false;
      if (!matched && !value_option(i, "--vary", vary, matched)) return false;
      if (!matched && !value_option(i, "--list", list_file, matched)) {
        return false;
      }
      if (!matched && !value_option(i, "--simulate", simulate, matched)) {
        return false;
      }
      if (!matched && !value_option(i, "--seed", seed, matched)) return false;
      if (!matched) {
        return refuse("unknown option '" + shown_text(arg) + "'");
      }
    } else if (looks_like_option(arg)) {
      return refuse("unknown option '" + shown_text(arg) + "'");
    } else {
      operands.push_back(arg);
    }
  }
  if (list_file) {
    // The list becomes a description; nothing is counted yet.
    const char* other = deck_file           ? "--deck"
                        : vary              ? "--vary"
                        : at_least          ? "--at-least"
                        : request.csv       ? "--csv"
                        : request.fractions ? "--fractions"
                                            : nullptr;
    // Names one conflict, the first in the order above, even when several are present.
    if (other)
      return refuse(std::string("--list cannot be used with ") + other);
    if (!operands.empty()) {
      return refuse("--list cannot be used with DECK or TARGETS ('" +
                    shown_text(operands[0]) + "')");
    }
    if (list_file->empty())
      return refuse("--list needs a FILE, or - for stdin");
    request.deck_file = *list_file;
    request.mode = ExactRequest::Mode::kList;
    return true;
  }
  if (deck_file) {
    return parse_deck_request(*deck_file, vary, at_least, simulate, seed,
                              operands, request, error);
  }
  // From here on there is no description file, so options that only make sense with one are
  // refused by name before the operands are looked at.
  if (vary) return refuse("--vary needs --deck FILE");
  if (simulate) return refuse("--simulate needs --deck FILE");
  if (seed) return refuse("--seed needs --deck FILE");
  if (request.fractions) return refuse("--fractions needs --deck FILE");
  if (operands.empty()) return refuse("missing DECK");
  if (operands.size() > 2) {
    return refuse("too many arguments: '" + shown_text(operands[2]) + "'");
  }
  const bool with_targets = operands.size() == 2;
  if (at_least && with_targets) {
    return refuse("--at-least cannot be used with TARGETS");
  }
  if (at_least && request.csv) {
    return refuse("--at-least cannot be used with --csv");
  }

  if (!parse_number(operands[0], request.deck)) {
    return refuse("DECK must be a whole number, not '" +
                  shown_text(operands[0]) + "'");
  }
  // The message quotes the operand as typed, because request.deck may hold a clamped number.
  if (!deck_size_allowed(request.deck)) {
    return refuse("DECK must be from " + std::to_string(kMinDeckSize) + " to " +
                  std::to_string(kMaxDeckSize) + ", not " +
                  shown_text(operands[0]));
  }

  if (with_targets) {
    if (!parse_number(operands[1], request.targets)) {
      return refuse("TARGETS must be a whole number, not '" +
                    shown_text(operands[1]) + "'");
    }
    // The lowest allowed count depends on the deck, so the deck size must have been accepted
    // before this check.
    if (!target_count_allowed(request.deck, request.targets)) {
      return refuse("TARGETS must be from " +
                    std::to_string(min_target_count(request.deck)) + " to " +
                    std::to_string(kMaxTargetCount) + " for a deck of " +
                    std::to_string(request.deck) + " cards, not " +
                    shown_text(operands[1]));
    }
    request.mode = ExactRequest::Mode::kReport;
    return true;
  }

  if (at_least) {
    if (!parse_percent(*at_least, request.at_least)) {
      return refuse("P must be a number, not '" + shown_text(*at_least) + "'");
    }
    if (!percent_in_range(request.at_least)) {
      return refuse("P must be from 0 to 100, not " + shown_text(*at_least));
    }
    request.mode = ExactRequest::Mode::kAtLeast;
    request.at_least_text = *at_least;
    return true;
  }
  // One operand and no --at-least leaves the table for that deck size.
  request.mode = ExactRequest::Mode::kTable;
  return true;
}

}  // namespace handodds
