// Times the exact odds of deck descriptions: a typical one (40 cards, a
// hand of 5, four groups, two kinds of draw card, three want lines), its
// --vary table over 0 to 20 copies, the same typical description counted in
// each integer width (what Boost.Multiprecision's wider integers cost), the
// console's question through the description's solver beside
// exact_odds(), and the heaviest descriptions within the limits, answered
// or refused at the state budget. Runs natively and under Node
// (tools/build-wasm.sh ... handodds_deck_bench).
//
//   handodds_deck_bench [--repetitions=R]
//
// Each time is the median of R (9) runs; a run repeats a short count until
// it takes at least 20 ms and reports the time of one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "odds/exact_odds.h"

namespace handodds {
namespace {

double now() {
  return std::chrono::duration<double>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Seconds one call of `work` takes: the median of `repetitions` runs.
double seconds(const std::function<void()>& work, int repetitions,
               double least = 0.02) {
  std::vector<double> runs;
  for (int r = 0; r < repetitions; ++r) {
    int calls = 0;
    const double start = now();
    double elapsed = 0;
    do {
      work();
      ++calls;
      elapsed = now() - start;
    } while (elapsed < least);
    runs.push_back(elapsed / calls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

DeckDescription read(const std::string& text) {
  const DeckReading reading = read_deck_description(text);
  if (!reading.ok) {
    std::fprintf(stderr, "bench description refused: %s line %d\n",
                 deck_problem_code(reading.refusal.problem),
                 reading.refusal.line);
    std::exit(1);
  }
  return reading.description;
}

constexpr char kTypical[] =
    "deck 40\nhand 5\n"
    "group starter 9\ngroup extender 6\ngroup handtrap 8\ngroup brick 3\n"
    "draw refill 2 2 each\ndraw dig 1 3\n"
    "want starter>=1 extender>=1\nwant starter>=2\n"
    "want starter>=1 handtrap>=1 brick<=0\n";

std::string groups_text(int groups, int copies, int at_least) {
  std::string text;
  std::string want = "want";
  for (int g = 0; g < groups; ++g) {
    text += "group g" + std::to_string(g) + " " + std::to_string(copies) + "\n";
    want += " g" + std::to_string(g) + ">=" + std::to_string(at_least);
  }
  return text + want + "\n";
}

// Heavy descriptions within the limits, from the heaviest answered to ones
// the state budget refuses.
struct Heavy {
  const char* what;
  std::string text;
};

std::vector<Heavy> heavy_descriptions() {
  return {
      {"200 cards, hand 20, 8 groups of 20, want all >= 4",
       "deck 200\nhand 20\n" + groups_text(8, 20, 4)},
      {"200 cards, hand 20, 8 groups of 20, want all >= 5",
       "deck 200\nhand 20\n" + groups_text(8, 20, 5)},
      {"200 cards, hand 20, 8 groups of 10, 4 draw kinds of 10 each always",
       "deck 200\nhand 20\n"
       "draw d0 10 10 each always\ndraw d1 10 10 each always\n"
       "draw d2 10 10 each always\ndraw d3 10 10 each always\n" +
           groups_text(8, 10, 2)},
      {"200 cards, hand 20, a group of 100, 4 draw kinds of 25 each always",
       "deck 200\nhand 20\ngroup a 100\n"
       "draw d0 25 10 each always\ndraw d1 25 10 each always\n"
       "draw d2 25 10 each always\ndraw d3 25 10 each always\n"
       "want a>=1\n"},
      {"200 cards, hand 20, 8 groups of 20, want all >= 20",
       "deck 200\nhand 20\n" + groups_text(8, 20, 20)},
  };
}

}  // namespace
}  // namespace handodds

int main(int argc, char** argv) {
  using namespace handodds;
  int repetitions = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--repetitions=", 14) == 0) {
      repetitions = std::max(1, std::atoi(argv[i] + 14));
    } else {
      std::fprintf(stderr, "usage: handodds_deck_bench [--repetitions=R]\n");
      return 2;
    }
  }
  const DeckDescription typical = read(kTypical);
  std::printf("typical description (full report): %.3f ms\n",
              1e3 * seconds([&] { solve_deck(typical); }, repetitions));
  std::printf(
      "typical description (the question alone): %.3f ms\n",
      1e3 * seconds([&] { solve_deck(typical, DeckDetail::kQuestionOnly); },
                    repetitions));
  std::printf("--vary starter, 0 to 20 copies: %.3f ms\n",
              1e3 * seconds(
                        [&] {
                          for (int32_t c = 0; c <= 20; ++c) {
                            solve_deck(with_copies(typical, 0, c),
                                       DeckDetail::kQuestionOnly);
                          }
                        },
                        repetitions));
  std::printf("whole --vary starter table (%d rows): %.3f ms\n",
              static_cast<int>(vary_group(typical, 0).rows.size()),
              1e3 * seconds([&] { vary_group(typical, 0); }, repetitions));
  for (const int32_t bits : {128, 256, 512, 1024, 1408}) {
    std::printf("typical description in %4d-bit integers: %.3f ms\n", bits,
                1e3 * seconds(
                          [&] {
                            solve_deck(typical, DeckDetail::kFull,
                                       kDeckMaxStates, bits);
                          },
                          repetitions));
  }
  const DeckDescription console = console_question(40, 3);
  std::printf("console question 40/3: solver %.2f us, exact_odds %.3f us\n",
              1e6 * seconds([&] { solve_deck(console); }, repetitions),
              1e6 * seconds([&] { exact_odds(40, 3); }, repetitions));
  std::printf("every console question, decks 6 to 200: solver %.1f ms\n",
              1e3 * seconds(
                        [&] {
                          for (int32_t n = 6; n <= 200; ++n) {
                            for (int32_t k = 0; k < 200; k += 10) {
                              solve_deck(console_question(n, k));
                            }
                          }
                        },
                        1, 0));
  for (const Heavy& heavy : heavy_descriptions()) {
    const DeckDescription d = read(heavy.text);
    DeckSolving solving;
    const double t = seconds([&] { solving = solve_deck(d); }, 1, 0);
    std::printf(
        "%s: %.3f s, %s (%lld states)\n", heavy.what, t,
        solving.ok ? "answered" : "refused at the budget",
        static_cast<long long>(solving.ok ? solving.states : kDeckMaxStates));
  }
  return 0;
}
