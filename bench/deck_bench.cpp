// Times the exact odds of deck descriptions: a typical one (40 cards, a
// hand of 5, four groups, two kinds of draw card, three want lines), its
// --vary table over 0 to 20 copies, the same typical description counted in
// each integer width (what Boost.Multiprecision's wider integers cost), the
// console's question through the description's solver beside
// exact_odds(), the grown opening with and without a mulligan, a 100-card
// deck of single copies in four roles, a deck list's groups judged at turn
// 5 with and without a London mulligan, and the heaviest descriptions
// within the limits, answered or refused at the budget. Runs natively and under
// Node (tools/build-wasm.sh ... handodds_deck_bench).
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
#include <ctime>
#include <functional>
#include <string>
#include <thread>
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

// What one call of `work` takes, in seconds of the clock and of the
// processor (which a machine busy with other work inflates less): the
// medians of `repetitions` runs, after a warm-up of 0.3 s (a WebAssembly
// engine compiles hot code again while it runs).
constexpr double kWarmUp = 0.3;  // seconds

struct Time {
  double wall;
  double cpu;
};

Time seconds(const std::function<void()>& work, int repetitions,
             double least = 0.02) {
  std::vector<double> walls;
  std::vector<double> cpus;
  for (int r = -1; r < repetitions; ++r) {
    int calls = 0;
    const double start = now();
    const std::clock_t cpu_start = std::clock();
    double elapsed = 0;
    do {
      work();
      ++calls;
      elapsed = now() - start;
    } while (elapsed < (r < 0 ? kWarmUp : least));
    if (r < 0) continue;
    walls.push_back(elapsed / calls);
    cpus.push_back(static_cast<double>(std::clock() - cpu_start) /
                   CLOCKS_PER_SEC / calls);
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

void print_ms(const char* what, const Time& t) {
  std::printf("%s: %.3f ms (processor %.3f ms)\n", what, 1e3 * t.wall,
              1e3 * t.cpu);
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

// The typical grown opening: 60 cards, a hand of 7, judged at turn 4 on
// the draw, six groups, two roles, a search and a draw card, three want
// lines; and the same with a London mulligan to five and with a redraw.
constexpr char kGrown[] =
    "deck 60\nhand 7\nturn 4 draw\n"
    "group land 22\ngroup fetch 4\ngroup two 8\ngroup key 1\n"
    "group three 6\ngroup removal 4\n"
    "role mana land fetch\nrole early two three\n"
    "search tutor 2 key\ndraw cantrip 4 1\n"
    "want mana>=3 two>=1\nwant key>=1 mana>=2\nwant early>=2 mana>=4\n";

// A 100-card deck of single copies, each a group of its own, four roles of
// 16 cards (some in two), three want lines on the roles, judged at turn 3
// on the draw, with a draw card that waits for the question.
std::string singles_text() {
  std::string text = "deck 100\nhand 7\nturn 3 draw\ndraw x 4 1\n";
  for (int c = 0; c < 96; ++c) {
    text += "group c" + std::to_string(c) + " 1\n";
  }
  text +=
      "role r0 c0 c5 c7 c10 c14 c15 c20 c21 c25 c28 c30 c35 c40 c42 c45 c49\n";
  for (int r = 1; r <= 3; ++r) {
    text += "role r" + std::to_string(r);
    for (int c = r; c < r + 80; c += 5) text += " c" + std::to_string(c);
    text += "\n";
  }
  return text + "want r0>=1 r1>=1\nwant r2>=2\nwant r3>=1 r0>=2\n";
}

// A 60-card deck list, a group for each card, judged at turn 5 on the
// draw: six groups in two roles (three lands, three early plays), a key
// card and its search, a draw card, five more cards nothing names, three
// want lines.
constexpr char kListed[] =
    "deck 60\nhand 7\nturn 5 draw\n"
    "group sunland 10\ngroup tideland 8\ngroup fetch 6\n"
    "group bear 4\ngroup elf 4\ngroup knight 4\ngroup key 1\n"
    "group spark 4\ngroup sweep 3\ngroup giant 4\ngroup angel 3\n"
    "group relic 3\n"
    "role mana sunland tideland fetch\nrole early bear elf knight\n"
    "search tutor 2 key\ndraw cantrip 4 1\n"
    "want mana>=3 early>=1\nwant key>=1 mana>=2\nwant early>=2 mana>=4\n";

std::string groups_text(int groups, int copies, int at_least) {
  std::string text;
  std::string want = "want";
  for (int g = 0; g < groups; ++g) {
    text += "group g" + std::to_string(g) + " " + std::to_string(copies) + "\n";
    want += " g" + std::to_string(g) + ">=" + std::to_string(at_least);
  }
  return text + want + "\n";
}

// The most conditions a description may judge: 16 want lines of 16
// conditions, 15 on a role of six groups that always hold and one on a
// group that mostly fails, so that each line is read to its end.
std::string sixteen_lines_text() {
  std::string text = "deck 200\nhand 19\ndraw x 3 2\nrole all";
  for (int g = 0; g < 6; ++g) text += " g" + std::to_string(g);
  text += "\n";
  for (int g = 0; g < 6; ++g) text += "group g" + std::to_string(g) + " 12\n";
  for (int line = 0; line < 16; ++line) {
    text += "want";
    for (int c = 0; c < 15; ++c) text += " all>=0";
    text += " g" + std::to_string(line % 6) + "=2\n";
  }
  return text;
}

// Heavy descriptions within the limits, from the heaviest answered to ones
// the budget refuses.
struct Heavy {
  const char* what;
  std::string text;
};

std::vector<Heavy> heavy_descriptions() {
  return {
      {"200 cards, hand 18, 6 groups of 13 each wanted >= 2, a draw card of 3 "
       "drawing 2",
       "deck 200\nhand 18\ndraw x 3 2\n" + groups_text(6, 13, 2)},
      {"200 cards, hand 19, 6 groups of 12 each wanted >= 2, a draw card of 3 "
       "drawing 2 (the heaviest answered found)",
       "deck 200\nhand 19\ndraw x 3 2\n" + groups_text(6, 12, 2)},
      {"200 cards, hand 19, 6 groups of 12 and a role of all six, a draw card "
       "of 3 drawing 2, 16 want lines of 16 conditions",
       sixteen_lines_text()},
      {"200 cards, hand 20, 8 groups of 20 each wanted >= 2",
       "deck 200\nhand 20\n" + groups_text(8, 20, 2)},
      {"200 cards, hand 20, 8 groups of 20 each wanted >= 20",
       "deck 200\nhand 20\n" + groups_text(8, 20, 20)},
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
  const int32_t threads =
      static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  const DeckDescription typical = read(kTypical);
  print_ms("typical description (full report)",
           seconds([&] { solve_deck(typical); }, repetitions));
  print_ms("typical description (the question alone)",
           seconds([&] { solve_deck(typical, DeckDetail::kQuestionOnly); },
                   repetitions));
  print_ms("--vary starter, 0 to 20 copies",
           seconds(
               [&] {
                 for (int32_t c = 0; c <= 20; ++c) {
                   solve_deck(with_copies(typical, 0, c),
                              DeckDetail::kQuestionOnly);
                 }
               },
               repetitions));
  const std::string whole = "whole --vary starter table (" +
                            std::to_string(vary_group(typical, 0).rows.size()) +
                            " rows)";
  print_ms(whole.c_str(),
           seconds([&] { vary_group(typical, 0); }, repetitions));
  for (const int32_t bits : {128, 256, 512, 1024, 1408}) {
    const std::string what =
        "typical description in " + std::to_string(bits) + "-bit integers";
    print_ms(what.c_str(), seconds(
                               [&] {
                                 solve_deck(typical, DeckDetail::kFull,
                                            kDeckMaxStates, bits);
                               },
                               repetitions));
  }
  const DeckDescription grown = read(kGrown);
  print_ms("grown opening (full report)",
           seconds([&] { solve_deck(grown); }, repetitions));
  print_ms("grown opening (the question alone)",
           seconds([&] { solve_deck(grown, DeckDetail::kQuestionOnly); },
                   repetitions));
  print_ms(
      "grown opening, --vary two 0 to 20",
      seconds([&] { vary_group(with_copies(grown, 2, 0), 2); }, repetitions));
  for (const char* mulligan : {"mulligan london 5\n", "mulligan redraw\n"}) {
    const DeckDescription d = read(std::string(kGrown) + mulligan);
    const std::string what = std::string("grown opening with ") +
                             std::string(mulligan, std::strlen(mulligan) - 1);
    DeckSolving solving;
    print_ms((what + " (full report)").c_str(),
             seconds([&] { solving = solve_deck(d); }, repetitions));
    std::printf("  %s, %lld states\n", solving.ok ? "answered" : "refused",
                static_cast<long long>(solving.states));
    // As handodds-exact counts it: the passes after the first on threads.
    const std::string threaded =
        what + " (full report, " + std::to_string(threads) + " threads)";
    print_ms(threaded.c_str(), seconds(
                                   [&] {
                                     solve_deck(d, DeckDetail::kFull,
                                                kDeckMaxStates, 0, threads);
                                   },
                                   repetitions));
    print_ms((what + " (the question alone)").c_str(),
             seconds([&] { solve_deck(d, DeckDetail::kQuestionOnly); },
                     repetitions));
  }
  const auto answered = [&](const std::string& what, const DeckDescription& d,
                            DeckDetail detail) {
    DeckSolving solving;
    print_ms(what.c_str(),
             seconds([&] { solving = solve_deck(d, detail); }, repetitions));
    std::printf("  %s, %lld states\n", solving.ok ? "answered" : "refused",
                static_cast<long long>(solving.states));
  };
  const DeckDescription singles = read(singles_text());
  answered("100 single copies, four roles, a draw card (full report)", singles,
           DeckDetail::kFull);
  answered("100 single copies, four roles (the question alone)", singles,
           DeckDetail::kQuestionOnly);
  for (const char* mulligan : {"", "mulligan london 5\n"}) {
    const DeckDescription d = read(std::string(kListed) + mulligan);
    const std::string what =
        std::string("deck list, turn 5") + (*mulligan ? ", london 5" : "");
    answered(what + " (full report)", d, DeckDetail::kFull);
    answered(what + " (the question alone)", d, DeckDetail::kQuestionOnly);
  }
  const DeckDescription console = console_question(40, 3);
  std::printf("console question 40/3: solver %.2f us, exact_odds %.3f us\n",
              1e6 * seconds([&] { solve_deck(console); }, repetitions).wall,
              1e6 * seconds([&] { exact_odds(40, 3); }, repetitions).wall);
  for (const Heavy& heavy : heavy_descriptions()) {
    const DeckDescription d = read(heavy.text);
    DeckSolving solving;
    const Time t = seconds([&] { solving = solve_deck(d); }, 1, 0);
    std::printf("%s: %.3f s (processor %.3f s), %s (%lld states)\n", heavy.what,
                t.wall, t.cpu,
                solving.ok ? "answered" : "refused at the budget",
                static_cast<long long>(solving.states));
  }
  return 0;
}
