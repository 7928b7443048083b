#ifndef HANDODDS_EXACT_LIST_COMMAND_H_
#define HANDODDS_EXACT_LIST_COMMAND_H_

#include <string>

#include "console/input_file.h"
#include "decklist/deck_list.h"
#include "decklist/list_words.h"
#include "exact/exact_command.h"
#include "exact_io/exact_args.h"

namespace handodds {

// Runs handodds-exact --list FILE (Mode::kList): reads the deck list through
// `reader` and prints it as a description to finish, or refuses it with
// status 2 and one line naming the line and what is allowed, printing
// nothing on standard output.
CommandOutcome run_list_command(const ExactRequest& request,
                                DeckFileReader reader);

}  // namespace handodds

#endif  // HANDODDS_EXACT_LIST_COMMAND_H_
