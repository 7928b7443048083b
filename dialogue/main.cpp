#include <string>

#include "batch/batch.h"
#include "console/console_input.h"
#include "console/console_output.h"
#include "console/console_stream.h"
#include "dialogue/dialogue.h"
#include "random/random_source.h"

int main() {
  using namespace handodds;
  prepare_standard_streams();
  // The engine the user may have chosen; what it deals never changes, so
  // only standard error hears of a value ignored.
  for (const std::string& notice : use_engine_chosen_in_environment()) {
    const std::string line = "handodds: " + notice + "\n";
    write_stream(standard_error(), line.data(), line.size());
  }
  ConsoleOutput out(standard_output(), is_console(standard_output()));
  ConsoleInput in(standard_input(),
                  is_console(standard_input()) ? &out : nullptr);
  RandomSource rng;
  return run_dialogue(in, out, rng);
}
