/*
 * Connects the dialogue to the process's standard streams, which are prepared before anything
 * wraps them; the dialogue's result is the exit status.
 */
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/console_stream.h"
#include "console/dialogue.h"
#include "random/random_source.h"

int main() {
  using namespace handodds;
  prepare_standard_streams();
  ConsoleOutput out(standard_output(), is_console(standard_output()));
  ConsoleInput in(standard_input(),
                  is_console(standard_input()) ? &out : nullptr);
  RandomSource rng;
  return run_dialogue(in, out, rng);
}
