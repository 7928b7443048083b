#ifndef HANDODDS_EXACT_EXACT_COMMAND_H_
#define HANDODDS_EXACT_EXACT_COMMAND_H_

#include <cstdint>
#include <string>
#include <vector>

#include "exact/deck_input.h"
#include "exact/exact_output.h"

namespace handodds {

// Exit statuses of handodds-exact.
constexpr int kExitSuccess = 0;
constexpr int kExitWriteFailed = 1;  // standard output could not be written
constexpr int kExitNotReached = 1;   // no target count reaches --at-least
constexpr int kExitUsage = 2;        // bad, missing or out-of-range arguments

// What one run of handodds-exact gives: the bytes for standard output and
// for standard error (UTF-8 text with plain line feeds) and the exit status.
struct CommandOutcome {
  int status = kExitSuccess;
  std::string out;
  std::string err;
};

// An outcome that writes `out` to standard output and succeeds.
CommandOutcome command_success(std::string out);
// An outcome that ends with `status` and says "handodds-exact: MESSAGE" on
// a line of standard error.
CommandOutcome command_failure(int status, const std::string& message);

// Runs handodds-exact with the arguments that follow the command's name:
// `DECK TARGETS` prints the seven report lines of the exact odds, `DECK`
// alone a table of every target count (with bars on a terminal), `--csv`
// either as comma-separated values, `DECK --at-least P` the fewest target
// cards whose odds reach P per cent; `--help` or `-h` prints the usage,
// `--version` the version.
// Options are read in order, up to `--`; anything else is a usage error
// with a message on standard error.
// `--deck FILE` reads a deck description (see run_deck_command()) through
// `reader`.
CommandOutcome run_exact_command(const std::vector<std::string>& args,
                                 const OutputDevice& device = {},
                                 DeckFileReader reader = read_deck_file);

}  // namespace handodds

#endif  // HANDODDS_EXACT_EXACT_COMMAND_H_
