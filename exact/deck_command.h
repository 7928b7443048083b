#ifndef HANDODDS_EXACT_DECK_COMMAND_H_
#define HANDODDS_EXACT_DECK_COMMAND_H_

#include "console/input_file.h"
#include "exact/exact_args.h"
#include "exact/exact_output.h"
#include "exact/outcome.h"

namespace handodds {

// Runs a --deck request of handodds-exact (one of the Mode::kDeck... modes):
// reads the description through `reader`, refuses it with status 2 and one
// line naming the line and what is allowed, or prints its odds.
CommandOutcome run_deck_command(const ExactRequest& request,
                                const OutputDevice& device,
                                DeckFileReader reader);

}  // namespace handodds

#endif  // HANDODDS_EXACT_DECK_COMMAND_H_
