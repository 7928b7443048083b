// Times the plain engine against the fast one, on one thread and on two, for
// three decks: 40 cards with 3 targets (the usual case), 200 with 1 (a
// rejected draw is rare) and 9 with none (rejections and extra draws make up
// most of the draws). After the runs it prints how many times faster the
// fast engine was, from the median of the repetitions of each.
//
//   handodds_bench [--trials=N] [benchmark flags]
//
// N is the trial count of every batch, 100 million unless given.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "random/random_source.h"
#include "simulation/trial_engine.h"
#include "simulation/reference_engine.h"

namespace handodds {
namespace {

int32_t g_trials = 100000000;

struct Deck {
  int32_t size, targets;
};
const Deck kDecks[] = {{40, 3}, {200, 1}, {9, 0}};

enum Engine { kReference, kFastOneThread, kFastTwoThreads };
const char* const kEngineNames[] = {"reference", "fast/1thread",
                                    "fast/2threads"};

void bench_batch(benchmark::State& state, Engine engine, Deck deck) {
  EngineOptions options = default_engine_options();
  options.threads = engine == kFastTwoThreads ? 2 : 1;
  uint32_t seed = 20240601u;
  for (auto _ : state) {
    RandomSource rng;
    rng.seed(seed++);
    const BatchTallies t =
        engine == kReference
            ? reference_run_batch(deck.size, deck.targets, g_trials, rng)
            : run_batch_with(deck.size, deck.targets, g_trials, rng, options);
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(rng.state);
  }
  state.counters["trials"] = g_trials;
  state.SetLabel(options.vector == VectorUnit::kAvx512 ? "avx512"
                 : options.vector == VectorUnit::kAvx2 ? "avx2"
                                                       : "plain");
}

std::string bench_name(Engine engine, Deck deck) {
  return std::string(kEngineNames[engine]) + "/deck" +
         std::to_string(deck.size) + "_target" + std::to_string(deck.targets);
}

// Keeps every repetition's wall time, per benchmark, for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        seconds_[r.run_name.function_name].push_back(
            r.real_accumulated_time / static_cast<double>(r.iterations));
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    std::printf(
        "\nMedian wall time per batch of %d trials, and how many times faster "
        "the fast engine was:\n",
        g_trials);
    std::printf("%-14s %12s %12s %12s %10s %10s\n", "deck/targets",
                "reference s", "1 thread s", "2 threads s", "1 thread",
                "2 threads");
    for (const Deck& d : kDecks) {
      const double ref = median(bench_name(kReference, d));
      const double one = median(bench_name(kFastOneThread, d));
      const double two = median(bench_name(kFastTwoThreads, d));
      if (ref <= 0 || one <= 0 || two <= 0) continue;
      std::printf(
          "%-14s %12.3f %12.3f %12.3f %9.1fx %9.1fx\n",
          (std::to_string(d.size) + "/" + std::to_string(d.targets)).c_str(),
          ref, one, two, ref / one, ref / two);
    }
  }

 private:
  double median(const std::string& name) const {
    const auto it = seconds_.find(name);
    if (it == seconds_.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace
}  // namespace handodds

int main(int argc, char** argv) {
  using namespace handodds;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--trials=", 9) == 0) {
      g_trials = static_cast<int32_t>(std::atol(argv[i] + 9));
    } else {
      args.push_back(argv[i]);
    }
  }
  for (const Deck& d : kDecks) {
    for (Engine e : {kReference, kFastOneThread, kFastTwoThreads}) {
      benchmark::RegisterBenchmark(bench_name(e, d).c_str(), bench_batch, e, d)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
