// Feeds arbitrary bytes to the whole dialogue. A batch inside the harness
// runs at most a few trials, so that every input finishes quickly; the
// parameters it receives must always be ones a batch is defined for.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>

#include "console/console_input.h"
#include "console/console_output.h"
#include "dialogue/dialogue.h"
#include "rule/rule.h"

namespace {

constexpr int32_t kMaxTrialsPerBatch = 64;

uint32_t fixed_clock() { return 1152021678u; }

handodds::BatchTallies capped_batch(int32_t deck_size, int32_t target_count,
                                    int32_t trial_count,
                                    handodds::RandomSource& rng) {
  if (!handodds::batch_parameters_valid(deck_size, target_count) ||
      trial_count == 0) {
    std::abort();
  }
  handodds::BatchTallies tallies = handodds::run_batch(
      deck_size, target_count, std::min(trial_count, kMaxTrialsPerBatch), rng);
  if (tallies.at_least_one !=
      std::accumulate(tallies.exactly.begin(), tallies.exactly.end(), 0)) {
    std::abort();
  }
  tallies.trial_count = trial_count;
  return tallies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string output;
  {
    handodds::ConsoleOutput out(&output);
    handodds::ConsoleInput in(
        std::string_view(reinterpret_cast<const char*>(data), size));
    handodds::RandomSource rng;
    handodds::DialogueHooks hooks;
    hooks.clock = fixed_clock;
    hooks.batch = capped_batch;
    if (handodds::run_dialogue(in, out, rng, hooks) != 0) std::abort();
  }
  // Every run starts by asking for the deck size.
  if (output.rfind("\x83\x66\x83\x62", 0) != 0) std::abort();
  return 0;
}
