#include "odds/exact_odds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "batch/batch.h"
#include "random/random_source.h"
#include "rule/rule.h"

namespace handodds {
namespace {

using u128 = unsigned __int128;

// Tallies over every way a shuffled deck can begin: each set of six cards
// for the opening hand together with each set of (up to) three of the
// remaining cards that would come next. All of these are equally likely, so
// the tallies divided by `deals` are the exact odds.
struct DealCount {
  std::array<uint64_t, kReportLines> tallies{};
  uint64_t deals = 0;
};

// Calls `visit` with every `size`-card subset of `cards`.
template <typename Visit>
void for_each_subset(const std::vector<int>& cards, int size, Visit visit) {
  std::vector<int> chosen;
  auto recurse = [&](auto& self, size_t from) -> void {
    if (static_cast<int>(chosen.size()) == size) {
      visit(chosen);
      return;
    }
    for (size_t i = from; i < cards.size(); ++i) {
      chosen.push_back(cards[i]);
      self(self, i + 1);
      chosen.pop_back();
    }
  };
  recurse(recurse, 0);
}

DealCount count_every_deal(int deck_size, int target_count) {
  DealCount count;
  std::vector<int> deck(deck_size);
  for (int c = 0; c < deck_size; ++c) deck[c] = c;
  // Cards 0..target_count-1 are target cards and the next one the
  // extra-draw card, as in the simulation's deck.
  auto is_target = [&](int c) { return c < target_count; };
  auto is_extra_draw = [&](int c) { return c == target_count; };
  for_each_subset(deck, 6, [&](const std::vector<int>& hand) {
    std::vector<int> rest;
    int hand_targets = 0;
    bool extra_draw = false;
    for (int c : deck) {
      bool in_hand = false;
      for (int h : hand) in_hand |= h == c;
      if (!in_hand) rest.push_back(c);
    }
    for (int h : hand) {
      hand_targets += is_target(h) ? 1 : 0;
      extra_draw |= is_extra_draw(h);
    }
    const int next_size = std::min<int>(3, static_cast<int>(rest.size()));
    for_each_subset(rest, next_size, [&](const std::vector<int>& next) {
      int targets = hand_targets;
      if (hand_targets == 0 && extra_draw) {
        for (int c : next) targets += is_target(c) ? 1 : 0;
      }
      ++count.deals;
      if (targets > 0) {
        ++count.tallies[0];
        ++count.tallies[targets];
      }
    });
  });
  return count;
}

TEST(ExactOddsTest, AgreesWithACountOfEveryDeal) {
  struct Deck {
    int deck_size, target_count;
  };
  const Deck decks[] = {
      {6, 1},   {6, 6},   {7, 2},    {8, 3},  {8, 5},  {9, 0},  {9, 1},
      {9, 3},   {10, 2},  {11, 5},   {12, 0}, {12, 1}, {12, 4}, {12, 6},
      {12, 11}, {12, 12}, {12, 199}, {13, 7}, {16, 3}, {18, 2},
  };
  for (const Deck& d : decks) {
    SCOPED_TRACE(testing::Message()
                 << "deck " << d.deck_size << ", targets " << d.target_count);
    ASSERT_TRUE(batch_parameters_valid(d.deck_size, d.target_count));
    const DealCount expected = count_every_deal(d.deck_size, d.target_count);
    const ExactOdds odds = exact_odds(d.deck_size, d.target_count);
    ASSERT_NE(odds.denominator, 0u);
    for (int line = 0; line < kReportLines; ++line) {
      SCOPED_TRACE(testing::Message() << "line " << line);
      // Equal fractions, whatever denominators the two sides chose.
      EXPECT_EQ(u128{odds.numerators[line]} * expected.deals,
                u128{expected.tallies[line]} * odds.denominator);
    }
  }
}

TEST(ExactOddsTest, TargetCardsFillingTheDeckGiveSixEveryTime) {
  const int decks[][2] = {{6, 6}, {9, 9}, {40, 40}, {40, 199}};
  for (const auto& d : decks) {
    const auto p = exact_percentages(d[0], d[1]);
    const std::array<double, kReportLines> expected = {100, 0, 0, 0, 0, 0, 100};
    EXPECT_EQ(p, expected) << d[0] << "/" << d[1];
  }
}

TEST(ExactOddsTest, LargestDeckStaysExact) {
  // C(200,6) * C(194,3): the largest denominator a valid deck gives.
  const ExactOdds odds = exact_odds(200, 100);
  EXPECT_EQ(odds.denominator, 82408626300ull * 1198144ull);
  uint64_t sum = 0;
  for (int j = 1; j <= 6; ++j) sum += odds.numerators[j];
  EXPECT_EQ(sum, odds.numerators[0]);
  EXPECT_LT(odds.numerators[0], odds.denominator);
}

TEST(ExactPercentageTest, RoundsOnceToTheNearestDouble) {
  const uint64_t two53 = uint64_t{1} << 53;
  const uint64_t two54 = uint64_t{1} << 54;
  const uint64_t scale47 = 100 * (uint64_t{1} << 47);
  const uint64_t scale48 = 100 * (uint64_t{1} << 48);
  struct Case {
    uint64_t numerator, denominator;
    double expected;
  };
  const Case cases[] = {
      {0, 7, 0.0},
      {1, 1, 100.0},
      {1, 4, 25.0},
      {1, 512, 0.1953125},
      {1, 3, 100.0 / 3.0},  // one IEEE division is itself correctly rounded
      {2, 3, 200.0 / 3.0},
      // Near 64, where doubles lie 2^-46 apart: exactly halfway goes to the
      // even neighbour, in both directions ...
      {two53 + 1, scale47, 64.0},
      {two53 + 3, scale47, 64.0 + std::ldexp(1.0, -45)},
      // ... and a hair past or short of halfway goes to the nearer one.
      {two54 + 3, scale48, 64.0 + std::ldexp(1.0, -46)},
      {two54 + 1, scale48, 64.0},
      // Tiny shares keep their full precision.
      {1, uint64_t{1} << 56, std::ldexp(25.0, -54)},
      {1, uint64_t{3} << 50, std::ldexp(100.0 / 3.0, -50)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exact_percentage(c.numerator, c.denominator), c.expected)
        << c.numerator << "/" << c.denominator;
  }
}

// The simulation draws an evenly spread position when the deck size divides
// 32768, so there it must land near the exact odds: within five standard
// errors at a fixed seed. This ties the two readings of the rules together.
TEST(ExactOddsTest, SimulationLandsNearTheExactOdds) {
  const int decks[][2] = {{16, 2}, {32, 3}, {64, 10}};
  constexpr int32_t kTrials = 400000;
  for (const auto& d : decks) {
    RandomSource rng;
    rng.seed(20240601u);
    const auto simulated =
        report_percentages(run_batch(d[0], d[1], kTrials, rng));
    const auto exact = exact_percentages(d[0], d[1]);
    for (int line = 0; line < kReportLines; ++line) {
      const double p = exact[line] / 100;
      const double standard_error = 100 * std::sqrt(p * (1 - p) / kTrials);
      EXPECT_NEAR(simulated[line], exact[line], 5 * standard_error + 1e-9)
          << "deck " << d[0] << "/" << d[1] << ", line " << line;
    }
  }
}

TEST(PercentageAtLeastTest, ComparesEveryDigitExactly) {
  struct Case {
    uint64_t numerator, denominator;
    int32_t whole;
    const char* decimals;
    bool at_least;
  };
  const Case cases[] = {
      {1, 3, 33, "", true},
      {1, 3, 33, "333333333333333333333333333333", true},
      {1, 3, 33, "333333333333333333333333333334", false},
      {1, 3, 34, "", false},
      {1, 3, 32, "9999999", true},
      {1, 8, 12, "5", true},  // exactly equal
      {1, 8, 12, "5000000000000000000000001", false},
      {1, 8, 12, "4999999999999999999999999", true},
      {0, 7, 0, "", true},
      {0, 7, 0, "0000000000000000000000001", false},
      {1, 7, 0, "", true},
      {1, 1, 100, "", true},
      {6, 7, 100, "", false},
      // The largest denominator a deck gives, with the remainder close to
      // it: 100 * (d - 1) / d = 99.99999999999999898721...
      {82408626300ull * 1198144ull - 1, 82408626300ull * 1198144ull, 99,
       "9999999999999989872125", true},
      {82408626300ull * 1198144ull - 1, 82408626300ull * 1198144ull, 99,
       "9999999999999989872126", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentage_at_least(c.numerator, c.denominator,
                                  DecimalPercent{c.whole, c.decimals}),
              c.at_least)
        << c.numerator << "/" << c.denominator << " against " << c.whole << "."
        << c.decimals;
  }
}

}  // namespace
}  // namespace handodds
