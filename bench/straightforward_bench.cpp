// Times the straightforward engine alone (run_trial,
// once per trial), for the web page's benchmark, which times the page's
// engine in a browser on the same batches. One line per deck:
//
//   DECK TARGETS TRIALS SECONDS AT_LEAST_ONE E1 E2 E3 E4 E5 E6 END_STATE
//
// with SECONDS the median of R runs, each from seed 1.
//
//   handodds_straightforward_bench TRIALS REPETITIONS DECK/TARGETS...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "random/random_source.h"
#include "reference/reference_engine.h"
#include "rule/rule.h"

int main(int argc, char** argv) {
  using namespace handodds;
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: handodds_straightforward_bench TRIALS REPETITIONS "
                 "DECK/TARGETS...\n");
    return 2;
  }
  const int32_t trials = std::atoi(argv[1]);
  const int repetitions = std::max(1, std::atoi(argv[2]));
  for (int i = 3; i < argc; ++i) {
    int32_t n = 0, k = 0;
    if (std::sscanf(argv[i], "%d/%d", &n, &k) != 2 ||
        !batch_parameters_valid(n, k)) {
      std::fprintf(stderr, "bad deck %s\n", argv[i]);
      return 2;
    }
    std::vector<double> seconds;
    BatchTallies t;
    RandomSource rng;
    for (int r = 0; r < repetitions; ++r) {
      rng.seed(1);
      const auto start = std::chrono::steady_clock::now();
      t = straightforward_run_batch(n, k, trials, rng);
      seconds.push_back(std::chrono::duration<double>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%d %d %d %.6f %d %d %d %d %d %d %d %u\n", n, k, trials,
                seconds[seconds.size() / 2], t.at_least_one, t.exactly[0],
                t.exactly[1], t.exactly[2], t.exactly[3], t.exactly[4],
                t.exactly[5], rng.state);
    std::fflush(stdout);
  }
  return 0;
}
