#include <signal.h>
#include <unistd.h>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/dialogue.h"
#include "random/random_source.h"

int main() {
  // A reader that goes away must not end the program: failed writes are
  // ignored like any other.
  signal(SIGPIPE, SIG_IGN);
  handodds::ConsoleOutput out(STDOUT_FILENO, isatty(STDOUT_FILENO) != 0);
  handodds::ConsoleInput in(STDIN_FILENO,
                            isatty(STDIN_FILENO) ? &out : nullptr);
  handodds::RandomSource rng;
  return handodds::run_dialogue(in, out, rng);
}
