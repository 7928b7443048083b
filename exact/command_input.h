#ifndef HANDODDS_EXACT_COMMAND_INPUT_H_
#define HANDODDS_EXACT_COMMAND_INPUT_H_

// The file a command reads (a description for --deck, a deck list for
// --list): its bytes, and the name its messages give it.

#include <optional>
#include <string>

#include "console/input_file.h"
#include "exact_io/exact_args.h"
#include "exact_io/outcome.h"

namespace handodds {

struct CommandInput {
  std::string source;  // "standard input", or the file's name as shown
  std::string text;    // at most kDeckMaxBytes bytes
};

// Reads request.deck_file through `reader` into `input`. When it cannot be
// read, or holds more than kDeckMaxBytes bytes, returns the outcome the
// command ends with: status 2 and "cannot read SOURCE", or "SOURCE: " and
// `too_long`, the reader's own words for an input over the bound.
std::optional<CommandOutcome> read_command_input(const ExactRequest& request,
                                                 DeckFileReader reader,
                                                 const std::string& too_long,
                                                 CommandInput& input);

}  // namespace handodds

#endif  // HANDODDS_EXACT_COMMAND_INPUT_H_
