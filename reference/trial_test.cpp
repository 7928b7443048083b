/*
 * Checks the deck layout slot by slot, then deals trials from fixed value lists. Each trial must
 * match in both its target count and the number of values it takes, so a wrong rejection or a
 * wrongly granted extra draw shows up.
 */
#include "reference/trial.h"

#include <gtest/gtest.h>

#include <vector>

#include "rule/rule.h"

namespace handodds {
namespace {

// Hands out a fixed list of values and counts how many were taken.
struct ScriptedSource {
  std::vector<int> values;
  size_t taken = 0;
  // at() throws once the list runs out, so a trial that draws too often fails instead of reading
  // past the end.
  int next() { return values.at(taken++); }
};

DeckTable deck_of(int32_t n, int32_t k) {
  DeckTable deck{};
  build_deck(n, k, deck);
  return deck;
}

TEST(BuildDeckTest, LaysOutTargetsThenTheExtraDrawCardThenOthers) {
  DeckTable deck;
  deck.fill(-1);
  build_deck(10, 2, deck);
  const int32_t expected[] = {111, 111, 42, 120, 120, 120, 120, 120, 120, 120};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(deck[i], expected[i]) << i;
  EXPECT_EQ(deck[10], -1) << "slots past the deck stay untouched";
}

TEST(BuildDeckTest, TargetCountOfTheWholeDeckPutsTheExtraDrawCardOutside) {
  DeckTable deck;
  deck.fill(-1);
  // Eight targets fill slots 0..7 although the deck has six cards, and the loop for other cards
  // does not run.
  build_deck(6, 8, deck);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(deck[i], kTargetCard);
  EXPECT_EQ(deck[8], kExtraDrawCard);
  EXPECT_EQ(deck[9], -1);
}

TEST(RunTrialTest, ScriptedTrials) {
  struct Case {
    const char* what;
    int32_t n, k;
    std::vector<int> values;
    int32_t targets;
  };
  // In the first case 2 is the extra-draw card and 12 % 10 = 2 is rejected; 3 to 7 complete the
  // opening hand without a target. Then 20 gives target 0, 30 is rejected, 9 is another card and
  // 31 gives target 1: two targets from eleven values.
  const Case cases[] = {
      {"extra draw with a rejection in each part",
       10,
       2,
       {2, 12, 3, 4, 5, 6, 7, 20, 30, 9, 31},
       2},
      {"extra-draw card beside a target card gets no extra draw",
       10,
       2,
       {2, 0, 3, 4, 5, 6},
       1},
      {"no extra-draw card and no target card", 10, 2, {3, 4, 5, 6, 7, 8}, 0},
      {"no target cards at all still deals the extra draw",
       10,
       0,
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       0},
      {"remainders wrap around the deck", 40, 3, {40, 41, 42, 44, 45, 46}, 3},
      {"a full opening hand of targets", 6, 6, {0, 1, 2, 3, 4, 5}, 6},
      {"the extra draw can reach back past rejections",
       9,
       1,
       {1, 2, 3, 4, 5, 6, 1, 9, 7, 10, 8},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DeckTable deck = deck_of(c.n, c.k);
    ScriptedSource source{c.values};
    EXPECT_EQ(run_trial_from(deck, c.n, source), c.targets);
    // Catches a trial that stops early, which at() cannot.
    EXPECT_EQ(source.taken, c.values.size()) << "every value is one draw";
  }
}

}  // namespace
}  // namespace handodds
