// The tallies of many trials against the exact odds of the trial rules. The
// differential tests only show that the fast engine agrees with the plain
// one; a rule both got wrong would pass them. Here the odds come from an
// independent model: an ideal uniform stream of 15-bit values, whose
// remainders by the deck size favour the lowest positions slightly, as the
// program's do.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "batch/batch.h"
#include "random/random_source.h"

namespace handodds {
namespace {

constexpr int kValues = 32768;

// The deck as groups of interchangeable cards: kind (target, extra-draw,
// other) by weight (how many of the 32768 values land on each card).
struct Group {
  int kind;  // 0 target, 1 extra-draw, 2 other
  int cards;
  int weight;
};

std::vector<Group> groups_of(int n, int k) {
  const int light = kValues / n;
  const int heavy_cards = kValues % n;  // positions 0..heavy_cards-1
  std::vector<Group> groups;
  auto add = [&](int kind, int first, int end) {  // positions [first, end)
    const int heavy = std::max(0, std::min(end, heavy_cards) - first);
    if (heavy > 0) groups.push_back({kind, heavy, light + 1});
    if (end - first - heavy > 0)
      groups.push_back({kind, end - first - heavy, light});
  };
  add(0, 0, std::min(k, n));
  if (k < n) {
    add(1, k, k + 1);
    add(2, k + 1, n);
  }
  return groups;
}

// Odds of each trial result 0..6. Drawing until a card not yet held comes
// up is drawing without replacement in proportion to the weights left, so a
// trial is a walk over how many cards of each group it holds.
std::array<double, 7> model_odds(int n, int k) {
  const std::vector<Group> groups = groups_of(n, k);
  using Held = std::vector<int>;  // cards held, per group
  std::map<Held, double> states{{Held(groups.size(), 0), 1.0}};
  auto targets_of = [&](const Held& h) {
    int t = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
      if (groups[g].kind == 0) t += h[g];
    }
    return t;
  };
  auto extra_held = [&](const Held& h) {
    for (size_t g = 0; g < groups.size(); ++g) {
      if (groups[g].kind == 1 && h[g] > 0) return true;
    }
    return false;
  };
  auto draw_one = [&](const std::map<Held, double>& from) {
    std::map<Held, double> to;
    for (const auto& [held, p] : from) {
      int taken = 0;
      for (size_t g = 0; g < groups.size(); ++g) {
        taken += held[g] * groups[g].weight;
      }
      for (size_t g = 0; g < groups.size(); ++g) {
        const int left = groups[g].cards - held[g];
        if (left == 0) continue;
        Held next = held;
        ++next[g];
        to[next] += p * left * groups[g].weight / (kValues - taken);
      }
    }
    return to;
  };
  for (int i = 0; i < 6; ++i) states = draw_one(states);
  std::array<double, 7> odds{};
  std::map<Held, double> extra;
  for (const auto& [held, p] : states) {
    if (targets_of(held) == 0 && extra_held(held)) {
      extra[held] = p;
    } else {
      odds[targets_of(held)] += p;
    }
  }
  for (int i = 0; i < 3; ++i) extra = draw_one(extra);
  for (const auto& [held, p] : extra) odds[targets_of(held)] += p;
  return odds;
}

// The model against odds worked out by hand. Where the uneven spread of
// remainders matters the hand figures assume an even one, so they are met
// only to within that spread.
TEST(RemainderModelTest, AgreesWithHandWorkedOdds) {
  struct Case {
    const char* why;
    int n, k, targets;
    double odds, tolerance;
  };
  const Case cases[] = {
      {"six targets always deal six", 6, 6, 6, 1.0, 1e-12},
      {"a deck of targets only deals six", 40, 199, 6, 1.0, 1e-12},
      {"no target deals none", 9, 0, 0, 1.0, 1e-12},
      // Six of seven cards: one target short exactly when the card left
      // out is a target.
      {"seven cards, two targets", 7, 2, 1, 2.0 / 7.0, 1e-4},
      // The target is among six of ten, or else the hand holds the
      // extra-draw card and five of the eight others, C(8,5) / C(10,6), and
      // the target is among the three drawn from the four cards left.
      {"ten cards, one target, with the extra draw", 10, 1, 1,
       0.6 + 56.0 / 210.0 * 0.75, 1e-3},
      {"forty cards, no target, extra draws or not", 40, 0, 0, 1.0, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::array<double, 7> odds = model_odds(c.n, c.k);
    double total = 0;
    for (double p : odds) total += p;
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_NEAR(odds[c.targets], c.odds, c.tolerance);
  }
}

// The engine's tallies of a few million trials lie within a few standard
// errors of the model odds, for decks where the extra draw, rejections and
// the uneven spread of remainders each matter.
TEST(StatisticsTest, TalliesFollowTheModelOdds) {
#ifdef HANDODDS_SANITIZE
  const int32_t trials = 400000;
#else
  const int32_t trials = 4000000;
#endif
  struct Case {
    int32_t n, k;
    uint32_t seed;
  };
  const Case cases[] = {{40, 3, 11u},  {9, 1, 12u},   {10, 2, 13u},
                        {6, 1, 14u},   {200, 1, 15u}, {20, 5, 16u},
                        {13, 0, 17u},  {45, 10, 18u}, {30, 29, 19u},
                        {128, 7, 20u}, {7, 2, 21u},   {16, 1, 22u}};
  for (const Case& c : cases) {
    RandomSource rng;
    rng.seed(c.seed);
    const BatchTallies t = run_batch(c.n, c.k, trials, rng);
    const std::array<double, 7> odds = model_odds(c.n, c.k);
    std::array<int64_t, 7> got{};
    got[0] = trials - t.at_least_one;
    for (int i = 1; i <= 6; ++i) got[i] = t.exactly[i - 1];
    for (int i = 0; i <= 6; ++i) {
      const double mean = trials * odds[i];
      const double sd = std::sqrt(trials * odds[i] * (1 - odds[i]));
      EXPECT_LE(std::abs(got[i] - mean), 5 * sd + 1e-9)
          << c.n << "/" << c.k << ": " << i << " targets, odds " << odds[i];
    }
  }
}

}  // namespace
}  // namespace handodds
