// A small bench for builds without the console programs (WebAssembly under
// Node): for each deck of the table, the seconds of the program's own
// run_trial once per trial and of the lanes on one thread with the best unit
// the build has, side by side, and how many times faster the lanes are.
// tools/build-wasm.sh builds it as handodds_lanes_bench.js.
//
//   handodds_lanes_bench [TRIALS]   (10 million unless given)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "batch/batch.h"
#include "batch/batch_with.h"
#include "lanes/lane_engine.h"
#include "random/random_source.h"
#include "reference/reference_engine.h"
#include "units/lane_units.h"

namespace {

double now() {
  return std::chrono::duration<double>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace handodds;
  const int32_t trials = argc > 1 ? std::atoi(argv[1]) : 10000000;
  struct Deck {
    int32_t n, k;
  };
  const Deck decks[] = {{40, 3}, {200, 1}, {9, 0},   {12, 0},
                        {15, 5}, {6, 1},   {60, 12}, {150, 1}};
  LaneEngineOptions o = default_lane_options();
  o.threads = 1;
  std::printf("Lanes on %s, one thread; %d trials per batch\n",
              vector_unit_name(o.vector), trials);
  std::printf("%-8s %9s %9s %8s\n", "deck", "run_trial", "lanes", "faster");
  bool mismatch = false;
  for (const Deck& d : decks) {
    RandomSource a, b;
    a.seed(20240601u);
    b.seed(20240601u);
    double start = now();
    const BatchTallies want = straightforward_run_batch(d.n, d.k, trials, a);
    const double plain = now() - start;
    start = now();
    const BatchTallies got = run_batch_with(d.n, d.k, trials, b, o);
    const double lanes = now() - start;
    if (!(got == want) || a.state != b.state) mismatch = true;
    char name[16];
    std::snprintf(name, sizeof name, "%d/%d", d.n, d.k);
    std::printf("%-8s %9.3f %9.3f %7.1fx\n", name, plain, lanes, plain / lanes);
  }
  if (mismatch) std::printf("Some batch did not match run_trial's.\n");
  return mismatch ? 1 : 0;
}
