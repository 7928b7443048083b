/*
 * Checks solve_deck() against answers reached by other routes, comparing reduced fractions as text
 * so that no rounding can hide a difference. Small decks go through brute_force(), which deals
 * each distinct order and tallies the outcomes, and expect_same() then compares the two sets of
 * odds. Larger decks are held against exact_odds() or binomial coefficients. The remaining tests
 * cover the counting itself: integer widths must not change a fraction, and the state budget must
 * decide when a description is refused. Budgets there are mostly taken from the cost of an earlier
 * solve rather than written as fixed numbers.
 */
#include "deck/deck_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "odds/exact_odds.h"
#include "rule/rule.h"

namespace handodds {
namespace {

// Reduces to lowest terms, because the tests compare numerators and denominators as text. A zero
// numerator has the denominator as its gcd, so 0 of 560 becomes 0/1. The two arguments must not
// both be zero, as the gcd would then be zero too.
ExactFraction fraction(uint64_t numerator, uint64_t denominator) {
  const uint64_t g = std::gcd(numerator, denominator);
  return {std::to_string(numerator / g), std::to_string(denominator / g)};
}

std::string shown(const ExactFraction& f) {
  return f.numerator + "/" + f.denominator;
}

// The odds counted the long way: every distinct order of the deck's cards
// (cards of one kind alike, so every order is equally likely), each dealt by
// the rules read literally, with every count kept exactly.
DeckOdds brute_force(const DeckDescription& d) {
  const int32_t groups = static_cast<int32_t>(d.groups.size());
  const int32_t kinds = static_cast<int32_t>(d.draws.size());
  // With groups of 3 and 2 in a deck of 8 and no draw kinds, the codes are 0 0 0 1 1 2 2 2, where
  // 2 stands for any other card.
  std::vector<int32_t> deck;  // 0..groups-1, then the draw kinds, then other
  for (int32_t g = 0; g < groups; ++g)
    deck.insert(deck.end(), d.groups[g].copies, g);
  for (int32_t k = 0; k < kinds; ++k) {
    deck.insert(deck.end(), d.draws[k].copies, groups + k);
  }
  // Fills up with the code for other cards. The named copies must not exceed the deck size, or
  // this would cut cards off instead.
  deck.resize(static_cast<size_t>(d.deck), groups + kinds);
  // std::next_permutation reaches all distinct orders only when it starts from the ascending one.
  std::sort(deck.begin(), deck.end());

  uint64_t orders = 0;
  uint64_t met_orders = 0;
  std::vector<uint64_t> want_orders(d.wants.size());
  std::vector<std::vector<uint64_t>> held_orders(groups);
  for (int32_t g = 0; g < groups; ++g) {
    held_orders[g].assign(static_cast<size_t>(d.groups[g].copies) + 1, 0);
  }
  // Each pass plays one distinct order from the start. The 3, 2 and 3 alike cards of a deck of 8
  // give 8!/(3!2!3!) = 560 passes, each standing for the same 72 orders of distinguishable cards,
  // so plain tallies give the odds.
  do {
    std::vector<int32_t> count(static_cast<size_t>(groups + kinds) + 1, 0);
    std::vector<int32_t> played(static_cast<size_t>(kinds), 0);
    int32_t dealt = 0;
    // Stops quietly at the end of the deck. In the deck of 6 with a hand of 2 and a draw of 4, the
    // first play takes the last cards and a second play deals nothing.
    const auto deal = [&](int32_t cards) {
      for (int32_t i = 0; i < cards && dealt < d.deck; ++i)
        ++count[deck[dealt++]];
    };
    // All conditions of a line must hold. `c.index` is used directly as a slot of `count`, so it
    // must follow the numbering of the codes in `deck`.
    const auto holds = [&](const DeckWant& want) {
      for (const DeckCondition& c : want.conditions) {
        const int32_t n = count[c.index];
        if (c.relation == DeckRelation::kAtLeast && !(n >= c.count))
          return false;
        if (c.relation == DeckRelation::kAtMost && !(n <= c.count))
          return false;
        if (c.relation == DeckRelation::kExactly && !(n == c.count))
          return false;
      }
      return true;
    };
    // Judged afresh at each call, since `count` changes with each deal and an at-most or exact
    // condition that held can stop holding.
    const auto met = [&] {
      return std::any_of(d.wants.begin(), d.wants.end(), holds);
    };
    deal(d.hand);
    // The search restarts at the first kind after each play, so a card just drawn of an earlier
    // kind goes before a later kind already held. The loop ends because each play uses up one held
    // copy and the copies are finite.
    for (;;) {
      int32_t chosen = -1;
      for (int32_t k = 0; k < kinds && chosen < 0; ++k) {
        const DeckDrawKind& kind = d.draws[k];
        const int32_t held = count[groups + k];
        // Played cards stay in `count`, so a copy is left to play only while more have been dealt
        // than played.
        const bool unplayed_copy = held > played[k];
        // Without `each`, one play uses up the whole kind, however many further copies are held.
        const bool may_play = kind.each || played[k] == 0;
        const bool triggered = kind.always || !met();
        if (unplayed_copy && may_play && triggered) chosen = k;
      }
      if (chosen < 0) break;
      ++played[chosen];
      deal(d.draws[chosen].draws);
    }
    // The tallies are taken only once no card can be played, so a want line met by the opening
    // hand but broken by a later draw does not count.
    ++orders;
    if (met()) ++met_orders;
    for (size_t w = 0; w < d.wants.size(); ++w) {
      if (holds(d.wants[w])) ++want_orders[w];
    }
    for (int32_t g = 0; g < groups; ++g) ++held_orders[g][count[g]];
  } while (std::next_permutation(deck.begin(), deck.end()));

  DeckOdds odds;
  odds.question = fraction(met_orders, orders);
  for (const uint64_t n : want_orders)
    odds.wants.push_back(fraction(n, orders));
  for (int32_t g = 0; g < groups; ++g) {
    // Drops only the trailing counts that no order reached, so the length matches the solver's,
    // which ends at the largest count that can be held. With a hand of 1 and cards that each draw
    // 1, at most one card of a group of 2 is ever held, and three entries become two. Zeros in the
    // middle stay, and one entry is kept at least.
    std::vector<uint64_t>& counts = held_orders[g];
    while (counts.size() > 1 && counts.back() == 0) counts.pop_back();
    odds.held.emplace_back();
    for (const uint64_t n : counts) odds.held[g].push_back(fraction(n, orders));
  }
  return odds;
}

// Compares the question, the want lines and the group counts, the fields brute_force() fills.
// Sizes are asserted before indexing, but a failed ASSERT leaves only this helper and the calling
// test goes on.
void expect_same(const DeckOdds& expected, const DeckOdds& actual) {
  EXPECT_EQ(shown(actual.question), shown(expected.question));
  ASSERT_EQ(actual.wants.size(), expected.wants.size());
  for (size_t w = 0; w < expected.wants.size(); ++w) {
    EXPECT_EQ(shown(actual.wants[w]), shown(expected.wants[w])) << "want " << w;
  }
  ASSERT_EQ(actual.held.size(), expected.held.size());
  for (size_t g = 0; g < expected.held.size(); ++g) {
    ASSERT_EQ(actual.held[g].size(), expected.held[g].size()) << "group " << g;
    for (size_t c = 0; c < expected.held[g].size(); ++c) {
      EXPECT_EQ(shown(actual.held[g][c]), shown(expected.held[g][c]))
          << "group " << g << " count " << c;
    }
  }
}

// Descriptions that between them use every feature: several groups, each
// kind of condition, several want lines, draw cards with and without
// `always` and `each`, several kinds, draw cards that draw draw cards, draws
// beyond the deck, groups no condition names, and hands from 1 to the deck.
const char* const kDescriptions[] = {
    "deck 8\nhand 3\ngroup a 3\ngroup b 2\nwant a>=1 b>=1\nwant a>=2\n",
    "deck 9\nhand 2\ngroup a 3\ndraw d 2 2\nwant a>=1\n",
    "deck 10\nhand 3\ngroup a 2\ndraw d 3 1 each\nwant a>=2\n",
    "deck 10\nhand 2\ngroup a 3\ndraw d 2 2 always\nwant a<=1\n",
    "deck 11\nhand 2\ngroup a 2\ngroup b 2\ndraw x 2 2 each\n"
    "draw y 2 3 always\nwant a>=1 b=1\nwant b>=2\n",
    "deck 7\nhand 7\ngroup a 3\ndraw x 1 2\nwant a=2\n",
    "deck 9\nhand 1\ngroup a 2\ndraw x 3 1 each always\nwant a>=1\n",
    "deck 10\nhand 4\ngroup a 4\ngroup b 3\ngroup c 0\nwant a=2 b<=1\n"
    "want c=0 a>=4\n",
    "deck 6\nhand 2\ngroup a 1\ndraw x 2 4 each always\nwant a>=1\n",
    "deck 8\nhand 3\ngroup a 2\ngroup b 3\nwant a>=3\nwant a<=5 b<=1\n",
    "deck 12\nhand 2\ngroup a 2\ndraw p 1 1\ndraw q 2 1 each\n"
    "draw r 1 2 always\ndraw s 1 1 each always\nwant a>=1\n",
    "deck 10\nhand 4\ngroup g1 2\ngroup g2 2\ngroup g3 2\ngroup g4 2\n"
    "want g1>=1 g2>=1\nwant g3=1 g4<=0\nwant g1=2\n",
    "deck 9\nhand 3\ngroup a 2\ngroup b 2\ndraw x 2 3 each\ndraw y 1 2\n"
    "want a>=1 a<=1 b>=1\n",
    "deck 8\nhand 8\ngroup a 4\nwant a>=2\n",
    "deck 10\nhand 5\ngroup a 3\ndraw x 2 2\nwant a>=0\n",
    "deck 9\nhand 2\ngroup a 3\ngroup b 2\ndraw x 2 1 each\ndraw y 1 3 always\n"
    "want a=1\nwant b>=2\n",
    "deck 11\nhand 2\ngroup a 2\ngroup b 3\ngroup c 1\ndraw x 2 2 always\n"
    "draw y 1 1 each always\nwant a>=1 b>=1\nwant c=1\n",
};

// The long way limits the size of these decks: the deck of 12 already has 12!/(2!2!5!) = 997920
// distinct orders, and each added card multiplies the work.
TEST(DeckSolverTest, MatchesEveryOrderDealtByTheRules) {
  for (const char* text : kDescriptions) {
    SCOPED_TRACE(text);
    const DeckReading reading = read_deck_description(text);
    ASSERT_TRUE(reading.ok);
    const DeckSolving solving = solve_deck(reading.description);
    ASSERT_TRUE(solving.ok);
    expect_same(brute_force(reading.description), solving.odds);
  }
}

// The two descriptions are picked by position, those with two and with four kinds of draw card, so
// an entry inserted before them in kDescriptions changes what is tested. `min_bits` is a lower
// bound, and the first solve leaves the width to the solver.
TEST(DeckSolverTest, EveryIntegerWidthGivesTheSameFractions) {
  for (const char* text : {kDescriptions[4], kDescriptions[10]}) {
    SCOPED_TRACE(text);
    const DeckReading reading = read_deck_description(text);
    ASSERT_TRUE(reading.ok);
    const DeckSolving narrow = solve_deck(reading.description);
    ASSERT_TRUE(narrow.ok);
    for (const int32_t bits : {256, 512, 1024, 1408}) {
      const DeckSolving wide = solve_deck(
          reading.description, DeckDetail::kFull, kDeckMaxStates, bits);
      ASSERT_TRUE(wide.ok);
      expect_same(narrow.odds, wide.odds);
    }
  }
}

// At a hand of 9 the whole deck is dealt at once and the draw cards find nothing left, while
// smaller hands leave them a varying number of cards.
TEST(DeckSolverTest, EveryHandSizeMatchesTheLongWay) {
  for (int32_t hand = 1; hand <= 9; ++hand) {
    SCOPED_TRACE(hand);
    const std::string text = "deck 9\nhand " + std::to_string(hand) +
                             "\ngroup a 3\ngroup b 1\ndraw x 2 2 each\n"
                             "want a>=2\nwant b=1 a<=0\n";
    const DeckReading reading = read_deck_description(text);
    ASSERT_TRUE(reading.ok);
    const DeckSolving solving = solve_deck(reading.description);
    ASSERT_TRUE(solving.ok);
    expect_same(brute_force(reading.description), solving.odds);
  }
}

TEST(DeckSolverTest, TheConsoleQuestionGivesTheConsoleOdds) {
  for (int32_t deck = kMinDeckSize; deck <= kMaxDeckSize; ++deck) {
    for (int32_t targets = min_target_count(deck); targets <= kMaxTargetCount;
         ++targets) {
      const ExactOdds expected = exact_odds(deck, targets);
      const DeckSolving solving = solve_deck(console_question(deck, targets));
      ASSERT_TRUE(solving.ok);
      const DeckOdds& odds = solving.odds;
      ASSERT_EQ(shown(odds.question),
                shown(fraction(expected.numerators[0], expected.denominator)))
          << deck << " " << targets;
      // Entry 0 of `numerators` is the question itself, so the exact counts start at 1.
      for (size_t j = 1; j < kReportLines; ++j) {
        // `held` ends at the largest count that can be held. Beyond it a default ExactFraction
        // stands in, which has to print as 0/1, the form fraction() gives a zero numerator.
        const ExactFraction held =
            j < odds.held[0].size() ? odds.held[0][j] : ExactFraction{};
        ASSERT_EQ(shown(held),
                  shown(fraction(expected.numerators[j], expected.denominator)))
            << deck << " " << targets << " exactly " << j;
      }
    }
  }
}

using u128 = unsigned __int128;

// The do-while gives zero its one digit; a plain while would return an empty string.
std::string decimal(u128 v) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v != 0);
  return digits;
}

// Multiplying before dividing keeps each step whole, as `c` is itself a binomial coefficient after
// each pass: choose(5, 2) goes 1, 5, then 5 * 4 / 2 = 10.
u128 choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  u128 c = 1;
  for (int i = 0; i < k; ++i) c = c * static_cast<u128>(n - i) / (i + 1);
  return c;
}

TEST(DeckSolverTest, CountsBeyondSixtyFourBitsStayExact) {
  // Twenty cards of two hundred, counted in orders of 200!/180! (beyond 128
  // bits), against the hypergeometric odds in unordered hands.
  const DeckReading reading = read_deck_description(
      "deck 200\nhand 20\ngroup a 30\ngroup b 50\nwant a>=3 b<=10\n");
  ASSERT_TRUE(reading.ok);
  const DeckSolving solving = solve_deck(reading.description);
  ASSERT_TRUE(solving.ok);
  const u128 hands = choose(200, 20);
  for (int j = 0; j <= 20; ++j) {
    // Ways to hold exactly j of the 30 cards of group a, the other 20 - j coming from the 170
    // remaining cards, group b among them. The product is one term of the sum that makes up
    // choose(200, 20), about 1.6e27, so it fits in 128 bits.
    u128 n = choose(30, j) * choose(170, 20 - j);
    u128 d = hands;
    // Euclid's steps run on copies. When `b` reaches zero `a` is the gcd, and both parts are
    // divided inside that last pass, just before the loop condition ends it.
    for (u128 a = n, b = d; b != 0;) {  // reduce by the gcd
      const u128 r = a % b;
      a = b;
      b = r;
      if (b == 0) {
        n /= a;
        d /= a;
      }
    }
    EXPECT_EQ(shown(solving.odds.held[0][j]), decimal(n) + "/" + decimal(d))
        << j;
  }
}

TEST(DeckSolverTest, RefusesBeyondItsStateBudget) {
  const DeckReading reading = read_deck_description(
      "deck 40\nhand 5\ngroup a 9\ngroup b 6\nwant a>=1 b>=1\n");
  ASSERT_TRUE(reading.ok);
  const DeckSolving refused =
      solve_deck(reading.description, DeckDetail::kFull, 10);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.refusal.problem, DeckProblem::kTooComplex);
  // The refusal carries the budget that was exceeded, as text.
  EXPECT_EQ(refused.refusal.values, std::vector<std::string>{"10"});
  const DeckSolving solved = solve_deck(reading.description);
  EXPECT_TRUE(solved.ok);
  const DeckSolving question =
      solve_deck(reading.description, DeckDetail::kQuestionOnly);
  ASSERT_TRUE(question.ok);
  // Leaving out the details must not change the answer to the question.
  EXPECT_EQ(question.odds.question, solved.odds.question);
  EXPECT_TRUE(question.odds.wants.empty());
  EXPECT_TRUE(question.odds.held.empty());
}

// Judging conditions is work the budget counts: the same states with
// more conditions to judge on each cost more, and a budget their states
// alone would fit can refuse them.
TEST(DeckSolverTest, TheBudgetChargesTheConditionsJudged) {
  const std::string states =
      "deck 60\nhand 9\ndraw x 2 1\ngroup a 10\ngroup b 10\nrole r a b\n";
  // Sixteen lines of sixteen conditions each. `r>=0` is true of any hand, so the lines reduce to
  // a>=2 or b>=2, the same question as the two-line description, with 256 conditions to judge
  // instead of 2.
  std::string lines;
  for (int line = 0; line < 16; ++line) {
    lines += "want";
    for (int c = 0; c < 15; ++c) lines += " r>=0";
    lines += line % 2 == 0 ? " a>=2\n" : " b>=2\n";
  }
  const DeckReading few =
      read_deck_description(states + "want a>=2\nwant b>=2\n");
  const DeckReading many = read_deck_description(states + lines);
  ASSERT_TRUE(few.ok && many.ok);
  const DeckSolving cheap = solve_deck(few.description);
  const DeckSolving dear = solve_deck(many.description);
  ASSERT_TRUE(cheap.ok && dear.ok);
  EXPECT_EQ(cheap.odds.question, dear.odds.question);
  EXPECT_GT(dear.states, 2 * cheap.states);
  // Twice the cheap cost would cover the states themselves, so this refusal comes from the charge
  // for judging.
  EXPECT_FALSE(
      solve_deck(many.description, DeckDetail::kFull, 2 * cheap.states).ok);
}

// Where the first pass shows that the passes to come would take far more
// than the budget left, the description is refused at once, most of the
// budget unspent; with the budget they take, it is answered. Six groups
// each named with a cap take a pass each after the first.
TEST(DeckSolverTest, RefusesAtOnceWhatThePassesToComeCannotFit) {
  std::string text = "deck 200\nhand 18\ndraw x 3 2\nwant";
  for (int g = 0; g < 6; ++g) text += " g" + std::to_string(g) + ">=2";
  text += "\n";
  for (int g = 0; g < 6; ++g) text += "group g" + std::to_string(g) + " 13\n";
  const DeckReading reading = read_deck_description(text);
  ASSERT_TRUE(reading.ok);
  const DeckSolving solved = solve_deck(reading.description);
  ASSERT_TRUE(solved.ok);
  // A third of the measured cost is certain to be too little, and it follows the solver if its
  // costs change.
  const int64_t budget = solved.states / 3;
  const DeckSolving refused =
      solve_deck(reading.description, DeckDetail::kFull, budget);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.refusal.problem, DeckProblem::kTooComplex);
  // Spending less than the budget shows that the refusal came from the forecast and not from
  // running out.
  EXPECT_LT(refused.states, budget);
  // The limit is inclusive: a budget equal to the cost of the earlier solve is enough, which also
  // needs the same description to cost the same each time.
  EXPECT_TRUE(
      solve_deck(reading.description, DeckDetail::kFull, solved.states).ok);
}

}  // namespace
}  // namespace handodds
