// handodds-exact: the exact odds beside the simulation. All the work is in
// run_exact_command(); this only connects it to the process.
#include <cstdio>
#include <string>
#include <vector>

#include "console/exact_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const handodds::CommandOutcome outcome = handodds::run_exact_command(args);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("handodds-exact: cannot write the output\n", stderr);
    return handodds::kExitWriteFailed;
  }
  return outcome.status;
}
