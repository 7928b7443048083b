/*
 * Reads a command's input through the caller's reader and turns the reader's status into either no
 * outcome, which means carry on, or a usage failure for the caller to return.
 */
#include "exact/command_input.h"

#include "deck/deck_description.h"
#include "text/shown_text.h"

namespace handodds {

std::optional<CommandOutcome> read_command_input(const ExactRequest& request,
                                                 DeckFileReader reader,
                                                 const std::string& too_long,
                                                 CommandInput& input) {
  // Set before the reader runs, since the failures below name it and so do the caller's later
  // refusals.
  input.source = request.deck_file == "-" ? std::string("standard input")
                                          : shown_text(request.deck_file);
  switch (reader(request.deck_file, kDeckMaxBytes, input.text)) {
    case DeckInputStatus::kRead:
      return std::nullopt;
    case DeckInputStatus::kCannotRead:
      return command_failure(kExitUsage, "cannot read " + input.source);
    case DeckInputStatus::kTooLong:
      break;
  }
  return command_failure(kExitUsage, input.source + ": " + too_long);
}

}  // namespace handodds
