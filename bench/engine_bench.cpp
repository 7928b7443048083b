// Times the lane engine against the straightforward one, side by side in one
// run: the straightforward engine is the program's own run_trial called once
// per trial (one generator step, one remainder and one branch-free scan of
// the hand per draw). For each deck of the table it times the lanes on one
// thread and on two, forced to AVX2 on one thread, and on two threads while
// a third thread keeps a core busy; then it sweeps every deck size with the
// lanes on one thread and on two, and forced to AVX2 on one thread. Every
// batch's tallies and end state are checked against the straightforward
// engine's.
//
//   handodds_bench [--trials=N] [--sweep-trials=M] [--repetitions=R]
//                  [--sweep-step=S] [--sweep-from=F] [--no-sweep]
//                  [--deck=D/K ...] [--layout=L]
//
// N (100 million unless given) is the trial count of the table's batches, M
// (10 million) of the sweep's; each time is the median of R (3) runs, in the
// sweep too, as a single short run is at the mercy of whatever else the
// machine does; the sweep makes R passes over its decks, a run of each deck a
// pass. The sweep starts at deck size F (6); --deck replaces the table's decks;
// --layout sets the lanes' hand layout (mask words 1..7, 8 for the cards
// held) where the deck allows it, to compare layouts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "batch/batch.h"
#include "batch/reference_engine.h"
#include "lanes/lane_engine.h"
#include "random/random_source.h"
#include "rule/rule.h"
#include "rule/trial.h"

namespace handodds {
namespace {

struct Outcome {
  BatchTallies tallies;
  uint32_t state = 0;
  double seconds = 0;
};

double now() {
  return std::chrono::duration<double>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Outcome straightforward(int32_t n, int32_t k, int32_t trials, uint32_t seed) {
  RandomSource rng;
  rng.seed(seed);
  const double start = now();
  const BatchTallies t = straightforward_run_batch(n, k, trials, rng);
  return {t, rng.state, now() - start};
}

Outcome lanes(int32_t n, int32_t k, int32_t trials, uint32_t seed,
              const LaneEngineOptions& o) {
  RandomSource rng;
  rng.seed(seed);
  const double start = now();
  const BatchTallies t = run_batch_with(n, k, trials, rng, o);
  return {t, rng.state, now() - start};
}

// Keeps one core busy while it lives, as another process would.
class BusyCore {
 public:
  BusyCore()
      : thread_([this] {
          volatile uint64_t x = 0;
          while (!stop_.load(std::memory_order_relaxed)) x = x + 1;
        }) {}
  ~BusyCore() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

enum Engine { kPlain, kOne, kTwo, kAvx2, kBusyTwo, kEngines };

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size();
  return m % 2 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
}

bool g_mismatch = false;
int g_layout = 0;

// Times the engines in `which` on one deck, one run each (the run numbered
// `rep`, which picks the seed); gives the seconds of each.
std::vector<double> time_deck_once(int32_t n, int32_t k, int32_t trials,
                                   int rep, const std::vector<Engine>& which) {
  std::vector<double> seconds(kEngines, 0);
  const uint32_t seed = 20240601u + static_cast<uint32_t>(rep);
  const Outcome want = straightforward(n, k, trials, seed);
  seconds[kPlain] = want.seconds;
  for (Engine e : which) {
    LaneEngineOptions o = default_lane_options();
    o.hand_layout = g_layout;
    o.threads = e == kTwo || e == kBusyTwo ? 2 : 1;
    if (e == kAvx2) o.vector = VectorUnit::kAvx2;
    std::unique_ptr<BusyCore> busy;
    if (e == kBusyTwo) busy = std::make_unique<BusyCore>();
    const Outcome got = lanes(n, k, trials, seed, o);
    busy.reset();
    if (!(got.tallies == want.tallies) || got.state != want.state) {
      std::printf("MISMATCH: deck %d/%d engine %d\n", n, k, e);
      g_mismatch = true;
    }
    seconds[e] = got.seconds;
  }
  return seconds;
}

// The median of each engine's seconds over runs.
std::vector<double> medians_of(const std::vector<std::vector<double>>& runs) {
  std::vector<double> medians(kEngines, 0);
  for (int e = 0; e < kEngines; ++e) {
    std::vector<double> seconds;
    for (const std::vector<double>& run : runs) seconds.push_back(run[e]);
    medians[e] = median(seconds);
  }
  return medians;
}

// Times the engines in `which` on one deck, taking turns, `repetitions`
// times; gives the median seconds of each.
std::vector<double> time_deck(int32_t n, int32_t k, int32_t trials,
                              int repetitions,
                              const std::vector<Engine>& which) {
  std::vector<std::vector<double>> runs;
  for (int rep = 0; rep < repetitions; ++rep) {
    runs.push_back(time_deck_once(n, k, trials, rep, which));
  }
  return medians_of(runs);
}

const char* unit_name(VectorUnit u) {
  return u == VectorUnit::kAvx512Vbmi2 ? "AVX-512 (with BW and VBMI2)"
         : u == VectorUnit::kAvx512    ? "AVX-512F"
         : u == VectorUnit::kAvx2      ? "AVX2"
                                       : "plain code";
}

}  // namespace
}  // namespace handodds

int main(int argc, char** argv) {
  using namespace handodds;
  int32_t trials = 100000000, sweep_trials = 10000000, sweep_step = 1;
  int repetitions = 3;
  int32_t sweep_from = kMinDeckSize;
  bool sweep = true;
  struct Deck {
    int32_t n, k;
  };
  std::vector<Deck> decks = {{40, 3}, {200, 1}, {9, 0},   {12, 0},
                             {15, 5}, {6, 1},   {60, 12}, {150, 1}};
  bool decks_given = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--trials=", 9) == 0) {
      trials = std::atoi(argv[i] + 9);
    } else if (std::strncmp(argv[i], "--sweep-trials=", 15) == 0) {
      sweep_trials = std::atoi(argv[i] + 15);
    } else if (std::strncmp(argv[i], "--repetitions=", 14) == 0) {
      repetitions = std::max(1, std::atoi(argv[i] + 14));
    } else if (std::strncmp(argv[i], "--sweep-step=", 13) == 0) {
      sweep_step = std::max(1, std::atoi(argv[i] + 13));
    } else if (std::strncmp(argv[i], "--sweep-from=", 13) == 0) {
      sweep_from = std::max(kMinDeckSize, std::atoi(argv[i] + 13));
    } else if (std::strncmp(argv[i], "--layout=", 9) == 0) {
      g_layout = std::atoi(argv[i] + 9);
    } else if (std::strncmp(argv[i], "--deck=", 7) == 0) {
      Deck d{};
      if (std::sscanf(argv[i] + 7, "%d/%d", &d.n, &d.k) != 2 ||
          !batch_parameters_valid(d.n, d.k)) {
        std::fprintf(stderr, "bad deck %s\n", argv[i] + 7);
        return 2;
      }
      if (!decks_given) decks.clear();
      decks_given = true;
      decks.push_back(d);
    } else if (std::strcmp(argv[i], "--no-sweep") == 0) {
      sweep = false;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  const bool avx2 = vector_unit_supported(VectorUnit::kAvx2);
  std::printf("Lanes on %s, %u hardware threads; medians of %d runs.\n",
              unit_name(best_vector_unit()),
              std::thread::hardware_concurrency(), repetitions);
  std::printf(
      "\n%d trials per batch; seconds, and how many times faster than the "
      "straightforward engine (busy: two threads with a core kept busy, and "
      "its time as a share of one thread's)\n",
      trials);
  std::printf("%-8s %8s %8s %8s %8s %8s %7s %7s %7s %7s\n", "deck", "plain",
              "1 thr", "2 thr", "avx2", "busy", "1 thr", "2 thr", "avx2",
              "busy/1");
  std::vector<Engine> all = {kOne, kTwo, kBusyTwo};
  if (avx2) all.push_back(kAvx2);
  for (const Deck& d : decks) {
    const std::vector<double> s = time_deck(d.n, d.k, trials, repetitions, all);
    char name[16];
    std::snprintf(name, sizeof name, "%d/%d", d.n, d.k);
    std::printf(
        "%-8s %8.3f %8.3f %8.3f %8.3f %8.3f %6.1fx %6.1fx %6.1fx %7.2f\n", name,
        s[kPlain], s[kOne], s[kTwo], s[kAvx2], s[kBusyTwo], s[kPlain] / s[kOne],
        s[kPlain] / s[kTwo], avx2 ? s[kPlain] / s[kAvx2] : 0.0,
        s[kBusyTwo] / s[kOne]);
    std::fflush(stdout);
  }
  if (sweep) {
    std::printf(
        "\nSweep: %d trials per batch, the fewest target cards each deck "
        "allows; times faster than the straightforward engine\n",
        sweep_trials);
    std::printf("%-8s %8s %8s %8s %8s %7s %7s %7s\n", "deck", "plain", "1 thr",
                "2 thr", "avx2", "1 thr", "2 thr", "avx2");
    std::vector<Engine> swept = {kOne, kTwo};
    if (avx2) swept.push_back(kAvx2);
    // The runs of a deck are spread over the sweep, one pass over every
    // deck a run: the machine's slow spells, which last seconds here, then
    // fall on one run of a deck, not on all of them.
    std::vector<int32_t> sizes;
    for (int32_t n = sweep_from; n <= kMaxDeckSize; n += sweep_step) {
      sizes.push_back(n);
    }
    std::vector<std::vector<std::vector<double>>> runs(sizes.size());
    for (int rep = 0; rep < repetitions; ++rep) {
      for (size_t i = 0; i < sizes.size(); ++i) {
        runs[i].push_back(time_deck_once(sizes[i], min_target_count(sizes[i]),
                                         sweep_trials, rep, swept));
      }
    }
    double worst_one = 1e9, worst_two = 1e9, worst_avx2 = 1e9;
    int worst_one_deck = 0, worst_two_deck = 0, worst_avx2_deck = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const int32_t n = sizes[i], k = min_target_count(n);
      const std::vector<double> s = medians_of(runs[i]);
      const double one = s[kPlain] / s[kOne], two = s[kPlain] / s[kTwo];
      const double by_avx2 = avx2 ? s[kPlain] / s[kAvx2] : 0.0;
      std::printf("%3d/%-4d %8.3f %8.3f %8.3f %8.3f %6.1fx %6.1fx %6.1fx\n", n,
                  k, s[kPlain], s[kOne], s[kTwo], s[kAvx2], one, two, by_avx2);
      if (one < worst_one) worst_one = one, worst_one_deck = n;
      if (two < worst_two) worst_two = two, worst_two_deck = n;
      if (by_avx2 < worst_avx2) worst_avx2 = by_avx2, worst_avx2_deck = n;
    }
    std::printf(
        "Slowest in the sweep: %.1fx on one thread (deck %d), %.1fx "
        "on two (deck %d)",
        worst_one, worst_one_deck, worst_two, worst_two_deck);
    if (avx2) {
      std::printf(", %.1fx forced to AVX2 (deck %d)", worst_avx2,
                  worst_avx2_deck);
    }
    std::printf("\n");
  }
  if (g_mismatch) {
    std::printf("Some batch did not match the straightforward engine.\n");
    return 1;
  }
  return 0;
}
