#ifndef HANDODDS_EXACT_DECK_COMMAND_H_
#define HANDODDS_EXACT_DECK_COMMAND_H_

#include <cstdint>

#include "console/input_file.h"
#include "exact_io/exact_args.h"
#include "exact_io/exact_output.h"
#include "exact_io/outcome.h"

namespace handodds {

// The openings dealt where counting exactly would exceed its budget and no
// --simulate says how many: a fixed number, so that the seed gives the same
// figures on any machine. A hundred million put the 99.9% interval within
// 0.017 percentage points of the share; a row of a --vary table, dealt for
// every count of the group, takes ten million (within 0.053 points).
inline constexpr uint64_t kDefaultDealt = 100000000;
inline constexpr uint64_t kDefaultDealtRow = 10000000;

// Runs a --deck request of handodds-exact (one of the Mode::kDeck... modes):
// reads the description through `reader`, refuses it with status 2 and one
// line naming the line and what is allowed, or prints its odds: exact, or
// dealt (marked simulated) with --simulate or beyond the exact budget.
CommandOutcome run_deck_command(const ExactRequest& request,
                                const OutputDevice& device,
                                DeckFileReader reader);

}  // namespace handodds

#endif  // HANDODDS_EXACT_DECK_COMMAND_H_
