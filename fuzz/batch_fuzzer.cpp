// Drives the lane engine with arbitrary batches: any deck the program
// accepts, any target count, up to 100000 trials, any seed, stretch length,
// warm-up, hand layout, vector unit and thread count, rounds aimed short or
// past the batch's end, the plain unit on one thread in lanes or one trial
// after another. Aborts unless the tallies and the generator's end
// state are the plain engine's. An input is 18 bytes (seeds in
// fuzz/batch_seeds/); a shorter one leaves the options at their
// defaults, so the fuzzer is run with inputs allowed their full length.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "batch/batch.h"
#include "batch/batch_with.h"
#include "lanes/lane_engine.h"
#include "random/random_source.h"
#include "reference/reference_engine.h"
#include "rule/rule.h"

namespace {

// Takes bytes from the front of the input; zeros once it runs out.
struct Bytes {
  const uint8_t* data;
  size_t size;

  uint32_t take(int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
      v = v << 8;
      if (size > 0) {
        v |= *data++;
        --size;
      }
    }
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace handodds;
  Bytes in{data, size};
  const int32_t deck =
      kMinDeckSize +
      static_cast<int32_t>(in.take(1) % (kMaxDeckSize - kMinDeckSize + 1));
  const int32_t low = min_target_count(deck);
  const int32_t targets =
      low + static_cast<int32_t>(in.take(1) % (kMaxTargetCount - low + 1));
  // The top four bits shift the count down, so that the many short batches
  // that keep the fuzzer quick come as often as the long ones that fill
  // whole rounds of stretches.
  const uint32_t count = in.take(3);
  int32_t trials =
      static_cast<int32_t>(((count & 0xFFFFF) % 100001) >> (count >> 20));
  const uint32_t seed = in.take(4);
  LaneEngineOptions o;
  const uint32_t stretch = in.take(2);
  o.stretch_values = stretch < 0x8000 ? 0 : 1 + stretch % 6000;
  o.hand_layout = static_cast<int>(in.take(1) % (kHeldCards + 1));
  const uint32_t unit_and_threads = in.take(1);
  // Bits 0, 1 and 3 choose the unit; where the build or the CPU lacks it,
  // the engine takes the best it has. Bits 2, 5 and 6 choose the threads,
  // each started however small the round, and bit 4 has the plain unit deal
  // in its lanes instead of a trial at a time.
  constexpr VectorUnit kUnits[] = {VectorUnit::kPlain,   VectorUnit::kAvx2,
                                   VectorUnit::kAvx512f, VectorUnit::kAvx512,
                                   VectorUnit::kSse41,   VectorUnit::kNeon,
                                   VectorUnit::kSimd128, VectorUnit::kPlain};
  o.vector = kUnits[unit_and_threads % 4 + 4 * ((unit_and_threads / 8) % 2)];
  constexpr int kThreads[] = {1, 2, 3, 4, kMostThreads, 1, 2, kMostThreads};
  o.threads =
      kThreads[(unit_and_threads / 4) % 2 + 2 * ((unit_and_threads / 32) % 4)];
  o.values_a_thread_costs = 0;
  o.plain_kernel = (unit_and_threads / 16) % 2 == 1;
  o.first_trials = 1 + static_cast<int64_t>(in.take(2) % 4096);
  const uint32_t aim = in.take(1);
  // Mostly the program's aim; else far short of the batch's end (many
  // rounds) or far past it (rounds that stop dealing long before their end).
  o.aim_scale = aim < 160   ? 1.0
                : aim < 200 ? (aim - 159) / 40.0
                            : 1.0 + (aim - 200) / 8.0;
  o.warm_up_values = in.take(2) % 1200;

  // A warm-up many times the stretch deals each value many times over; such
  // batches are kept short so that no single input takes long.
  if (o.stretch_values != 0) {
    const int64_t passes = 1 + o.warm_up_values / o.stretch_values;
    trials = static_cast<int32_t>(std::min<int64_t>(trials, 100000 / passes));
  }

  RandomSource want_rng, got_rng;
  want_rng.seed(seed);
  got_rng.seed(seed);
  const BatchTallies want =
      reference_run_batch(deck, targets, trials, want_rng);
  const BatchTallies got = run_batch_with(deck, targets, trials, got_rng, o);
  if (!(want == got) || want_rng.state != got_rng.state) std::abort();
  return 0;
}
