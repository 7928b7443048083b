// handodds-exact: the exact odds beside the simulation. All the work is in
// run_exact_command(); this only connects it to the process, and asks the
// one thing the portable part cannot: whether standard output is a
// terminal, and how wide.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/exact_command.h"

namespace {

handodds::OutputDevice standard_output_device() {
  handodds::OutputDevice device;
  device.terminal = isatty(STDOUT_FILENO) == 1;
  if (device.terminal) {
    winsize size{};
    const int reported =
        ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
    device.columns =
        handodds::terminal_columns(reported, std::getenv("COLUMNS"));
  }
  return device;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const handodds::CommandOutcome outcome =
      handodds::run_exact_command(args, standard_output_device());
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("handodds-exact: cannot write the output\n", stderr);
    return handodds::kExitWriteFailed;
  }
  return outcome.status;
}
