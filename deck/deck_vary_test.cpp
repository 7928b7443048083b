/*
 * Checks the odds for each count of copies, and the search for the fewest copies, against
 * solve_deck run afresh on the changed description. Small decks with known answers cover the
 * edges: a redraw that cannot end, a table that stops early and a threshold no count reaches. The
 * last test takes the printing and comparing of exact fractions by themselves, as the other tests
 * lean on them.
 */
#include "deck/deck_vary.h"

#include <gtest/gtest.h>

#include <string>

namespace handodds {
namespace {

// EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and so does not
// compile in a function that returns one.
DeckDescription read(const char* text) {
  const DeckReading reading = read_deck_description(text);
  EXPECT_TRUE(reading.ok);
  return reading.description;
}

DecimalPercent percent(int32_t whole, const char* decimals) {
  return DecimalPercent{whole, decimals};
}

constexpr char kDeck[] =
    "deck 40\nhand 5\ngroup starter 9\ngroup extender 6\n"
    "draw refill 2 2 each\ndraw dig 1 3\n"
    "want starter>=1 extender>=1\nwant starter>=2\n";

TEST(DeckVaryTest, EachRowIsTheDescriptionWithThatManyCopies) {
  const DeckDescription d = read(kDeck);
  // The groups and draw cards use 9 + 6 + 2 + 1 = 18 of the 40 cards, which leaves 22 others; with
  // its own 9 copies starter can reach 31, so the table has 32 rows, 0 to 31.
  EXPECT_EQ(most_copies(d, 0), 31);
  const DeckVarying varying = vary_group(d, 0);
  ASSERT_TRUE(varying.ok);
  // No count prints as 100.000000 before the other cards run out.
  ASSERT_EQ(varying.rows.size(), 32u);
  for (const DeckVaryRow& row : varying.rows) {
    const DeckSolving direct = solve_deck(with_copies(d, 0, row.copies));
    ASSERT_TRUE(direct.ok);
    EXPECT_EQ(row.question, direct.odds.question) << row.copies;
  }
}

TEST(DeckVaryTest, OverTheWholeMulligan) {
  // A London mulligan: each row is the whole procedure's odds.
  const DeckDescription london =
      read("deck 9\nhand 3\ngroup a 2\nmulligan london 2\nwant a>=1\n");
  const DeckVarying rows = vary_group(london, 0);
  ASSERT_TRUE(rows.ok);
  for (const DeckVaryRow& row : rows.rows) {
    const DeckSolving direct = solve_deck(with_copies(london, 0, row.copies));
    ASSERT_TRUE(direct.ok);
    EXPECT_EQ(row.question, direct.odds.question) << row.copies;
  }
  // A redraw for a card of none: no hand is ever kept, so 0%.
  const DeckVarying redraw = vary_group(
      read("deck 9\nhand 3\ngroup a 2\nmulligan redraw\nwant a>=1\n"), 0);
  ASSERT_TRUE(redraw.ok);
  // With 0 copies solve_deck refuses with kKeepNeverMet, which over_copies turns into 0/1 instead
  // of failing the table. With 1 copy the redraw goes on until the hand holds it, so row 1 is
  // certain.
  EXPECT_EQ(redraw.rows[0].question.numerator, "0");
  EXPECT_EQ(percent_text(redraw.rows[1].question), "100.000000");
}

TEST(DeckVaryTest, StopsAtTheFirstRowThatPrintsAHundred) {
  const DeckDescription d =
      read("deck 60\nhand 20\ngroup a 1\ngroup b 1\nwant a>=1\n");
  // By 41 copies the 19 cards left cannot fill a hand of 20, so the table has to end well before
  // most_copies(), which is 1 + 58 = 59.
  const DeckVarying varying = vary_group(d, 0);
  ASSERT_TRUE(varying.ok);
  ASSERT_FALSE(varying.rows.empty());
  EXPECT_EQ(percent_text(varying.rows.back().question), "100.000000");
  // The row before the last must print less, or the table ran on too long. It exists because 0
  // copies give 0%, which never stops the table.
  EXPECT_NE(percent_text(varying.rows[varying.rows.size() - 2].question),
            "100.000000");
  EXPECT_LT(varying.rows.back().copies, most_copies(d, 0));
}

TEST(DeckVaryTest, TheFewestCopiesAgreeWithASearchOfTheRows) {
  const DeckDescription d = read(kDeck);
  const DeckVarying table = vary_group(d, 1);
  ASSERT_TRUE(table.ok);
  for (const DecimalPercent& p :
       {percent(0, ""), percent(47, "712527"), percent(47, "712528"),
        percent(50, ""), percent(67, "85"), percent(99, "9"),
        percent(100, "")}) {
    const DeckVarying fewest = fewest_copies_reaching(d, 1, p);
    ASSERT_TRUE(fewest.ok);
    // Stays empty when no count reaches p, as for 100 per cent here: a hand of five extenders
    // remains possible and meets neither want line.
    std::optional<int32_t> expected;
    for (int32_t copies = 0; copies <= most_copies(d, 1); ++copies) {
      const DeckSolving s =
          solve_deck(with_copies(d, 1, copies), DeckDetail::kQuestionOnly);
      if (fraction_at_least(s.odds.question, p)) {
        expected = copies;
        break;
      }
    }
    EXPECT_EQ(fewest.fewest, expected) << p.whole << "." << p.decimals;
  }
}

TEST(DeckVaryTest, AnUpperBoundCanLeaveEveryCountShort) {
  const DeckDescription d = read("deck 20\nhand 5\ngroup a 2\nwant a<=1\n");
  const DeckVarying fewest = fewest_copies_reaching(d, 0, percent(100, ""));
  ASSERT_TRUE(fewest.ok);
  // Every count of 0 or 1 copies holds a<=1 for certain.
  EXPECT_EQ(fewest.fewest, 0);
  // The odds of exactly one copy rise and then fall: they peak at 4 copies with 4 * 1820 / 15504,
  // about 46.96%, so 60% is out of reach.
  const DeckVarying none = fewest_copies_reaching(
      read("deck 20\nhand 5\ngroup a 2\nwant a=1\n"), 0, percent(60, ""));
  ASSERT_TRUE(none.ok);
  EXPECT_FALSE(none.fewest.has_value());
}

TEST(DeckVaryTest, ExactFractionsPrintAndCompareExactly) {
  const ExactFraction third{"1", "3"};
  EXPECT_EQ(percent_text(third), "33.333333");
  EXPECT_EQ(percent_text({"2", "3"}), "66.666667");
  EXPECT_EQ(percent_text({"1", "1"}), "100.000000");
  EXPECT_EQ(percent_text({"0", "1"}), "0.000000");
  // Exactly half of the last digit rounds up.
  EXPECT_EQ(percent_text({"1", "200000000"}), "0.000001");
  EXPECT_EQ(percent_text({"1", "200000001"}), "0.000000");
  EXPECT_TRUE(fraction_at_least(third, percent(33, "333333")));
  // Decimals past the six printed ones still count: this threshold lies just under a third.
  EXPECT_TRUE(fraction_at_least(third, percent(33, "33333333333333333333")));
  EXPECT_FALSE(fraction_at_least(third, percent(33, "333334")));
  EXPECT_TRUE(fraction_at_least({"1", "4"}, percent(25, "")));
  EXPECT_FALSE(fraction_at_least({"1", "4"}, percent(25, "0000000001")));
  // 8/16 is exactly a half and goes up to 1; 8/17 is just under and goes down to 0.
  EXPECT_EQ(fraction_nearest_multiple({"1", "16"}, 8), 1u);  // a half: up
  EXPECT_EQ(fraction_nearest_multiple({"1", "17"}, 8), 0u);
}

}  // namespace
}  // namespace handodds
