// Times the lane engine against the straightforward one, side by side in one
// run: the straightforward engine is run_trial (reference/trial.h) called once
// per trial (one generator step, one remainder and one branch-free scan of
// the hand per draw). For each deck of the table it times every vector unit
// this build has that the CPU runs, each forced on one thread (the plain
// unit then deals one trial after another), then the program's own choice
// (its unit and threads, HANDODDS_VECTOR and HANDODDS_THREADS honoured), and
// that choice while a further thread keeps a core busy; then it sweeps every
// deck size with each unit on one thread and the program's choice. Every
// batch's tallies and end state are checked against the straightforward
// engine's.
//
//   handodds_bench [--trials=N] [--sweep-trials=M] [--repetitions=R]
//                  [--sweep-step=S] [--sweep-from=F] [--sweep-fewest]
//                  [--no-sweep]
//                  [--deck=D/K ...] [--layout=L]
//
// N (30 million unless given) is the trial count of the table's batches, M
// (10 million) of the sweep's; each time is the median of R (3) runs, in the
// sweep too, as a single short run is at the mercy of whatever else the
// machine does; the sweep makes R passes over its decks, a run of each deck a
// pass. The sweep starts at deck size F (6) and takes every S-th (1); for
// each deck size it deals the fewest target cards the deck allows and 2, 3,
// 5, 13 and a third of the deck where the deck allows them (the fewest
// alone with --sweep-fewest), and names its slowest points; --deck
// replaces the table's decks; --layout sets the lanes' hand layout (mask
// words 1..7, 8 for the cards held) where the deck allows it, to compare
// layouts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_with.h"
#include "batch/engine_choice.h"
#include "lanes/lane_engine.h"
#include "random/random_source.h"
#include "reference/reference_engine.h"
#include "reference/trial.h"
#include "rule/rule.h"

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

// One way of dealing a batch that the benchmark times.
struct Engine {
  std::string label;
  LaneEngineOptions options;
  bool busy = false;  // with a core kept busy
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size();
  return m % 2 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
}

bool g_mismatch = false;

// Times the straightforward engine and then each of `engines` on one deck,
// one run each (the run numbered `rep`, which picks the seed); gives the
// seconds of each, the straightforward engine's first.
std::vector<double> time_deck_once(int32_t n, int32_t k, int32_t trials,
                                   int rep,
                                   const std::vector<Engine>& engines) {
  const uint32_t seed = 20240601u + static_cast<uint32_t>(rep);
  const Outcome want = straightforward(n, k, trials, seed);
  std::vector<double> seconds = {want.seconds};
  for (const Engine& e : engines) {
    std::unique_ptr<BusyCore> busy;
    if (e.busy) busy = std::make_unique<BusyCore>();
    const Outcome got = lanes(n, k, trials, seed, e.options);
    busy.reset();
    if (!(got.tallies == want.tallies) || got.state != want.state) {
      std::printf("MISMATCH: deck %d/%d, %s\n", n, k, e.label.c_str());
      g_mismatch = true;
    }
    seconds.push_back(got.seconds);
  }
  return seconds;
}

// The median of each column of seconds over runs.
std::vector<double> medians_of(const std::vector<std::vector<double>>& runs) {
  std::vector<double> medians(runs.front().size(), 0);
  for (size_t e = 0; e < medians.size(); ++e) {
    std::vector<double> seconds;
    for (const std::vector<double>& run : runs) seconds.push_back(run[e]);
    medians[e] = median(seconds);
  }
  return medians;
}

// Times the straightforward engine and `engines` on one deck, taking turns,
// `repetitions` times; gives the median seconds of each.
std::vector<double> time_deck(int32_t n, int32_t k, int32_t trials,
                              int repetitions,
                              const std::vector<Engine>& engines) {
  std::vector<std::vector<double>> runs;
  for (int rep = 0; rep < repetitions; ++rep) {
    runs.push_back(time_deck_once(n, k, trials, rep, engines));
  }
  return medians_of(runs);
}

std::string deck_name(int32_t n, int32_t k) {
  return std::to_string(n) + "/" + std::to_string(k);
}

// What the program deals with, in words.
std::string described(const LaneEngineOptions& o) {
  return std::string(vector_unit_name(o.vector)) + " on " +
         std::to_string(o.threads < 2 ? 1 : o.threads) +
         (o.threads < 2 ? " thread" : " threads");
}

}  // namespace
}  // namespace handodds

int main(int argc, char** argv) {
  using namespace handodds;
  int32_t trials = 30000000, sweep_trials = 10000000, sweep_step = 1;
  int repetitions = 3;
  int32_t sweep_from = kMinDeckSize;
  int layout = 0;
  bool sweep = true;
  bool sweep_fewest = false;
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
      layout = std::atoi(argv[i] + 9);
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
    } else if (std::strcmp(argv[i], "--sweep-fewest") == 0) {
      sweep_fewest = true;
    } else if (std::strcmp(argv[i], "--no-sweep") == 0) {
      sweep = false;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }

  // The program's choice, read as the program reads it.
  EngineChoice choice = engine_choice_from_environment();
  for (const std::string& notice : choice.notices) {
    std::fprintf(stderr, "handodds_bench: %s\n", notice.c_str());
  }
  choice.options.hand_layout = layout;
  // Every unit the CPU runs on one thread, plain first; then the program's
  // choice, and that choice with a core kept busy.
  std::vector<Engine> units;
  const std::vector<VectorUnit> supported = supported_vector_units();
  for (auto u = supported.rbegin(); u != supported.rend(); ++u) {
    Engine e{vector_unit_name(*u), choice.options};
    e.options.vector = *u;
    e.options.threads = 1;
    units.push_back(e);
  }
  const Engine program{"program", choice.options};
  Engine busy{"busy", choice.options, true};
  size_t program_unit = 0;  // the column of the program's unit
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i].options.vector == choice.options.vector) program_unit = i;
  }

  const char* chosen = choice.vector_chosen && choice.threads_chosen
                           ? "both as chosen"
                       : choice.vector_chosen  ? "the unit as chosen"
                       : choice.threads_chosen ? "the threads as chosen"
                                               : "its default";
  std::printf(
      "The program deals with %s on this processor (%s; %s and %s "
      "are honoured).\n",
      described(choice.options).c_str(), chosen, kVectorVariable,
      kThreadsVariable);
  std::printf("Units this build has that this processor runs:");
  for (size_t i = 0; i < units.size(); ++i) {
    std::printf("%s %s", i == 0 ? "" : ",", units[i].label.c_str());
  }
  std::printf("; %u hardware threads; medians of %d runs taken in turn.\n",
              std::thread::hardware_concurrency(), repetitions);
  std::printf(
      "\n%d trials per batch: the seconds of run_trial once per trial, and "
      "how many times faster each unit is on one thread (plain: one trial "
      "after another), the program's choice, and that choice with a core "
      "kept busy (busy/1: its time as a share of the program's unit on one "
      "thread)\n",
      trials);
  std::printf("%-8s %10s", "deck", "run_trial");
  for (const Engine& e : units) std::printf(" %8s", e.label.c_str());
  std::printf(" %8s %8s %7s\n", "program", "busy", "busy/1");
  std::vector<Engine> table = units;
  table.push_back(program);
  table.push_back(busy);
  for (const Deck& d : decks) {
    const std::vector<double> s =
        time_deck(d.n, d.k, trials, repetitions, table);
    std::printf("%-8s %8.3f s", deck_name(d.n, d.k).c_str(), s[0]);
    for (size_t e = 1; e < s.size(); ++e) std::printf(" %7.1fx", s[0] / s[e]);
    std::printf(" %7.2f\n", s[table.size()] / s[1 + program_unit]);
    std::fflush(stdout);
  }

  if (sweep) {
    std::printf(
        "\nSweep: %d trials per batch, %s; seconds of run_trial once per "
        "trial, and times faster\n",
        sweep_trials,
        sweep_fewest ? "the fewest target cards each deck allows"
                     : "each deck with the fewest target cards it allows and "
                       "2, 3, 5, 13 and a third of it where allowed");
    std::vector<Engine> swept = units;
    swept.push_back(program);
    std::printf("%-8s %10s", "deck", "run_trial");
    for (const Engine& e : swept) std::printf(" %8s", e.label.c_str());
    std::printf("\n");
    // The runs of a deck are spread over the sweep, one pass over every
    // deck a run: the machine's slow spells, which last seconds here, then
    // fall on one run of a deck, not on all of them.
    std::vector<Deck> points;
    for (int32_t n = sweep_from; n <= kMaxDeckSize; n += sweep_step) {
      const int32_t fewest = min_target_count(n);
      std::vector<int32_t> counts = {fewest};
      if (!sweep_fewest) counts.insert(counts.end(), {2, 3, 5, 13, n / 3});
      std::sort(counts.begin(), counts.end());
      counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
      for (const int32_t k : counts) {
        if (k >= fewest && batch_parameters_valid(n, k))
          points.push_back({n, k});
      }
    }
    std::vector<std::vector<std::vector<double>>> runs(points.size());
    for (int rep = 0; rep < repetitions; ++rep) {
      for (size_t i = 0; i < points.size(); ++i) {
        runs[i].push_back(
            time_deck_once(points[i].n, points[i].k, sweep_trials, rep, swept));
      }
    }
    // Each unit's five slowest points, slowest first.
    constexpr size_t kNamed = 5;
    std::vector<std::vector<std::pair<double, size_t>>> ratios(swept.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const std::vector<double> s = medians_of(runs[i]);
      std::printf("%-8s %8.3f s", deck_name(points[i].n, points[i].k).c_str(),
                  s[0]);
      for (size_t e = 0; e < swept.size(); ++e) {
        const double ratio = s[0] / s[1 + e];
        std::printf(" %7.1fx", ratio);
        ratios[e].push_back({ratio, i});
      }
      std::printf("\n");
    }
    std::printf("Slowest points of the sweep:\n");
    for (size_t e = 0; e < swept.size(); ++e) {
      std::sort(ratios[e].begin(), ratios[e].end());
      std::printf("%-8s", swept[e].label.c_str());
      for (size_t j = 0; j < std::min(kNamed, ratios[e].size()); ++j) {
        const Deck& d = points[ratios[e][j].second];
        std::printf(" %s %.2fx", deck_name(d.n, d.k).c_str(),
                    ratios[e][j].first);
      }
      std::printf("\n");
    }
  }
  if (g_mismatch) {
    std::printf("Some batch did not match the straightforward engine.\n");
    return 1;
  }
  return 0;
}
