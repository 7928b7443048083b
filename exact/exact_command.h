#ifndef HANDODDS_EXACT_EXACT_COMMAND_H_
#define HANDODDS_EXACT_EXACT_COMMAND_H_

#include <cstdint>
#include <string>
#include <vector>

#include "console/input_file.h"
#include "exact_io/exact_output.h"
#include "exact_io/outcome.h"

namespace handodds {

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
