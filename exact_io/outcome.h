#ifndef HANDODDS_EXACT_IO_OUTCOME_H_
#define HANDODDS_EXACT_IO_OUTCOME_H_

#include <string>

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

}  // namespace handodds

#endif  // HANDODDS_EXACT_IO_OUTCOME_H_
