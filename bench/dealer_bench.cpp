// Times the dealer of deck descriptions: openings a second on one thread
// for the typical description (60 cards, a hand of 7, `turn 4 draw`, six
// groups, two roles, a search and a draw card, three want lines, `mulligan
// london 5`), the same with one part of it taken away at a time (which shows
// where the time goes), and the typical description on 1, 2, 4, ... threads
// up to the machine's.
//
//   handodds_dealer_bench [--openings=N] [--threads=T]
//
// N openings on one thread (20000000); the threads' table goes up to T
// threads (the machine's processors), and with T = 1 is left out, so that a
// run on one core times that core alone.
//
// Each figure is the best of three runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "dealer/deck_dealer.h"
#include "deck/deck_description.h"

namespace handodds {
namespace {

const char kTypical[] =
    "deck 60\nhand 7\nturn 4 draw\nmulligan london 5\n"
    "group land 22\ngroup fetch 4\ngroup two 8\ngroup three 6\n"
    "group key 2\ngroup removal 6\n"
    "role mana land fetch\nrole threat two three key\n"
    "search tutor 2 key\ndraw cantrip 4 1\n"
    "keep mana>=2 mana<=5\n"
    "want mana>=3 two>=1\nwant key>=1 mana>=2\nwant threat>=3 removal>=1\n";

std::string without(const std::string& text, const std::string& line) {
  const size_t at = text.find(line);
  if (at == std::string::npos) return text;
  std::string t = text;
  t.erase(at, line.size());
  return t;
}

DeckDescription read(const std::string& text) {
  const DeckReading reading = read_deck_description(text);
  if (!reading.ok) {
    std::fprintf(stderr, "refused: %s\n", text.c_str());
    std::exit(1);
  }
  return reading.description;
}

struct Time {
  double wall;
  double cpu;  // the processor time of the whole program
};

// The best of three runs, by the clock and by the processor time spent
// (which a machine busy with other work inflates less).
Time seconds(const DeckDescription& d, uint64_t openings, int threads) {
  Time best{1e9, 1e9};
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    const DeckDealt dealt = deal_deck(d, 1, 0, openings, threads);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    const double cpu =
        static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    if (dealt.openings != openings) std::exit(1);
    best.wall = std::min(best.wall, s);
    best.cpu = std::min(best.cpu, cpu);
  }
  return best;
}

void row(const char* what, const std::string& text, uint64_t openings) {
  const Time t = seconds(read(text), openings, 1);
  std::printf(
      "%-30s %6.2f million openings/s, %6.1f ns each (processor time: "
      "%6.2f million/s, %6.1f ns)\n",
      what, openings / t.wall / 1e6, t.wall / openings * 1e9,
      openings / t.cpu / 1e6, t.cpu / openings * 1e9);
}

}  // namespace
}  // namespace handodds

int main(int argc, char** argv) {
  using namespace handodds;
  // Each row as soon as it is timed, even into a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  uint64_t openings = 20000000;
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--openings=", 11) == 0) {
      openings = std::strtoull(argv[i] + 11, nullptr, 10);
    } else if (std::strncmp(argv[i], "--threads=", 10) == 0) {
      cores = static_cast<unsigned>(
          std::max(1ul, std::strtoul(argv[i] + 10, nullptr, 10)));
    }
  }
  const std::string typical = kTypical;
  std::printf("One thread:\n");
  row("typical", typical, openings);
  row("  without the mulligan",
      without(without(typical, "mulligan london 5\n"),
              "keep mana>=2 mana<=5\n"),
      openings);
  row("  without the turns", without(typical, "turn 4 draw\n"), openings);
  row("  without the search", without(typical, "search tutor 2 key\n"),
      openings);
  row("  without the draw card", without(typical, "draw cantrip 4 1\n"),
      openings);
  row("  without the search and draw",
      without(without(typical, "search tutor 2 key\n"), "draw cantrip 4 1\n"),
      openings);
  row("  the opening hand alone",
      without(without(without(without(without(typical, "search tutor 2 key\n"),
                                      "draw cantrip 4 1\n"),
                              "turn 4 draw\n"),
                      "mulligan london 5\n"),
              "keep mana>=2 mana<=5\n"),
      openings);
  if (cores == 1) return 0;
  std::printf("The typical description on 1 to %u threads:\n", cores);
  const DeckDescription d = read(typical);
  const double one = seconds(d, openings, 1).wall;
  std::vector<unsigned> counts;
  for (unsigned t = 1; t < cores; t *= 2) counts.push_back(t);
  counts.push_back(cores);
  for (const unsigned t : counts) {
    const uint64_t n = openings * t;
    const double s = seconds(d, n, static_cast<int>(t)).wall;
    std::printf("%3u threads: %7.1f million openings/s, %.2fx one thread\n", t,
                n / s / 1e6, n / s / (openings / one));
  }
  return 0;
}
