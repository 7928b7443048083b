/*
 * Builds the two kinds of CommandOutcome: success fills only `out`, while failure sets the status
 * and a prefixed, newline-ended `err`.
 */
#include "exact_io/outcome.h"

#include <utility>

namespace handodds {

CommandOutcome command_success(std::string out) {
  CommandOutcome outcome;
  outcome.out = std::move(out);
  return outcome;
}

CommandOutcome command_failure(int status, const std::string& message) {
  CommandOutcome outcome;
  outcome.status = status;
  outcome.err = "handodds-exact: " + message + "\n";
  return outcome;
}

}  // namespace handodds
