#ifndef HANDODDS_EXACT_IO_EXACT_ARGS_H_
#define HANDODDS_EXACT_IO_EXACT_ARGS_H_

// handodds-exact's command line read into what it asks for. Reading decides
// nothing about the output; exact_command.cpp does that.

#include <cstdint>
#include <string>
#include <vector>

#include "odds/exact_odds.h"

namespace handodds {

// The seed of a dealing without --seed: fixed, so that the same
// description gives the same figures on every run and every machine.
inline constexpr uint64_t kDefaultDealSeed = 1;
// The most openings --simulate deals (some hours of dealing).
inline constexpr uint64_t kMostSimulated = 1000000000000u;

// What a command line asks for.
struct ExactRequest {
  enum class Mode {
    kHelp,
    kVersion,
    kReport,
    kTable,
    kAtLeast,
    kDeckReport,   // --deck FILE
    kDeckVary,     // --deck FILE --vary NAME
    kDeckAtLeast,  // --deck FILE --vary NAME --at-least P
    kList,         // --list FILE
  };
  Mode mode = Mode::kTable;
  bool csv = false;
  bool fractions = false;  // the deck modes only
  std::string deck_file;   // the deck modes and kList: a path, or "-"
  std::string vary;        // kDeckVary and kDeckAtLeast: the group's name
  int32_t deck = 0;
  int32_t targets = 0;        // kReport only
  DecimalPercent at_least;    // kAtLeast only
  std::string at_least_text;  // P as given, for messages
  // The deck modes: --simulate N deals N openings (for each row of --vary)
  // whatever the exact counting could do; 0 when not asked. --seed S fixes
  // the dealing's seed.
  uint64_t simulate = 0;
  uint64_t seed = kDefaultDealSeed;
};

// Reads the arguments that follow the command's name. Options are read in
// order, up to `--`; `--help` or `-h` asks for the usage at once, and
// `--version` for the version. Returns
// false with a one-line message in `error` for anything missing, malformed,
// out of range or in conflict.
bool parse_exact_args(const std::vector<std::string>& args,
                      ExactRequest& request, std::string& error);

// An argument read as a whole decimal number: an optional sign and digits,
// nothing else. Values beyond 32 bits are clamped, which keeps them out of
// every allowed range.
bool parse_number(const std::string& text, int32_t& value);

// A whole decimal number of 64 bits without a sign, as --simulate and
// --seed take it; false for anything else or a value beyond 2^64 - 1.
bool parse_count(const std::string& text, uint64_t& value);

// The --at-least value: a decimal number with an optional sign, digits with
// at most one point among or around them, and an optional "%" behind.
// Returns false when the text is not such a number; otherwise fills `p`
// (the whole part clamped at 1000, negative numbers other than zero as -1)
// and leaves the range to the caller.
bool parse_percent(const std::string& text, DecimalPercent& p);

}  // namespace handodds

#endif  // HANDODDS_EXACT_IO_EXACT_ARGS_H_
