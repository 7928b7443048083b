/*
 * Runs the whole command on deck text held in memory and checks what it prints. The dealt figures
 * are compared with the exact solver, with a second run of the same seed, and with intervals
 * worked out by hand. Every run has a fixed seed, given or the default 1, so a sampled check does
 * not change from one run to the next.
 */
#include "exact_io/dealt_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deck/deck_solver.h"
#include "exact/deck_command.h"
#include "exact/exact_command.h"

namespace handodds {
namespace {

// Stands in for the file's contents. run() sets it before each command, so no test depends on what
// an earlier one left.
std::string g_text;

// Ignores both the path and the byte limit: "d.txt" is never opened, and any text counts as read.
DeckInputStatus fake_reader(const std::string&, size_t, std::string& text) {
  text = g_text;
  return DeckInputStatus::kRead;
}

CommandOutcome run(const std::string& text, std::vector<std::string> args) {
  g_text = text;
  return run_exact_command(args, OutputDevice{}, fake_reader);
}

// Blank separator lines are kept as empty strings, so they count in the size checks below.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counting this exactly takes some 1.5 million states: beyond the budget,
// within a larger one.
constexpr char kBeyond[] =
    "deck 80\nhand 8\nturn 3 draw\ngroup a 10\ngroup b 10\ngroup c 10\n"
    "group d 10\ngroup e 10\ndraw x 4 2 each\ndraw y 3 1\n"
    "want a>=3 b>=3 c>=2\nwant d>=2 e>=3\nwant a=1 c>=4\n";

// Per cent text with six decimals as a whole number of millionths.
int64_t millionths(const std::string& text) {
  // Whole numbers make the comparisons exact. Just six digits are taken after the point, so text
  // that follows does no harm: "12.345678%]" gives 12345678.
  const size_t point = text.find('.');
  return std::stoll(text.substr(0, point)) * 1000000 +
         std::stoll(text.substr(point + 1, 6));
}

TEST(DealtReportTest, BeyondTheBudgetEveryFigureIsDealtAndHoldsTheOdds) {
  const DeckReading reading = read_deck_description(kBeyond);
  ASSERT_TRUE(reading.ok);
  // Failing under the default budget is what makes the command deal; the larger budget then
  // supplies the odds to compare with.
  ASSERT_FALSE(solve_deck(reading.description).ok);
  const DeckSolving exact =
      solve_deck(reading.description, DeckDetail::kFull, 30000000);
  ASSERT_TRUE(exact.ok);

  const CommandOutcome outcome = run(kBeyond, {"--deck", "d.txt"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.err, "");
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "simulated: counting exactly would take more than 1000000 "
            "states, so 100000000 openings were dealt with seed 1 "
            "(--simulate 100000000 --seed 1 deals them again); each figure "
            "is the share of them, with its 99.9% Wilson score interval");
  // The question and the want lines in the exact report's order, each
  // interval around the exact odds.
  std::vector<ExactFraction> odds = {exact.odds.question};
  // The question first, then the wants, so that odds[i] belongs to lines[1 + i] below the header.
  odds.insert(odds.end(), exact.odds.wants.begin(), exact.odds.wants.end());
  for (size_t i = 0; i < odds.size(); ++i) {
    const std::string& line = lines[1 + i];
    const size_t open = line.find("[simulated, 99.9%: ");
    ASSERT_NE(open, std::string::npos) << line;
    const size_t to = line.find("% to ", open);
    // 19 is the length of "[simulated, 99.9%: " and 5, below, that of "% to ".
    const int64_t low = millionths(line.substr(open + 19, to - open - 19));
    const int64_t high = millionths(line.substr(to + 5));
    // Rounded to six decimals like the printed bounds, so equality has to be allowed.
    const int64_t p = millionths(percent_text(odds[i]));
    EXPECT_LE(low, p) << line;
    EXPECT_GE(high, p) << line;
  }
  for (const std::string& line : lines) {
    if (!line.empty()) {
      EXPECT_NE(line.find("simulated"), std::string::npos) << line;
    }
  }
}

TEST(DealtReportTest, SimulateAndSeedDealAnyDescriptionAgain) {
  constexpr char kSmall[] = "deck 4\nhand 2\ngroup a 1\ngroup b 2\nwant a>=1\n";
  const CommandOutcome a =
      run(kSmall, {"--deck", "d.txt", "--simulate", "1000", "--seed=7"});
  EXPECT_EQ(a.status, kExitSuccess);
  const std::vector<std::string> lines = lines_of(a.out);
  // The header, the question and the want line, then a blank and 2 rows for a (0 and 1), a blank
  // and 3 rows for b (0 to 2): 3 + 3 + 4 = 10.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0],
            "simulated: 1000 openings were dealt as asked with seed 7 "
            "(--simulate 1000 --seed 7 deals them again); each figure is the "
            "share of them, with its 99.9% Wilson score interval");
  EXPECT_EQ(
      run(kSmall, {"--deck", "d.txt", "--simulate", "1000", "--seed=7"}).out,
      a.out);
  EXPECT_NE(
      run(kSmall, {"--deck", "d.txt", "--simulate", "1000", "--seed=8"}).out,
      a.out);
  // A figure that every opening meets, or none, reaches the interval's end.
  const CommandOutcome csv = run(kSmall, {"--deck", "d.txt", "--simulate",
                                          "1000", "--csv", "--fractions"});
  const std::vector<std::string> rows = lines_of(csv.out);
  EXPECT_EQ(rows[0],
            "figure,name,count,percent,low,high,method,openings,seed,"
            "numerator,denominator");
  for (size_t i = 1; i < rows.size(); ++i) {
    // No --seed was given, so the 1 is the default seed; the comma after it leads to the fraction
    // columns.
    EXPECT_NE(rows[i].find(",simulated,1000,1,"), std::string::npos) << rows[i];
  }
}

TEST(DealtReportTest, IntervalsOfNoneAndAll) {
  // z^2 / (1000 + z^2) and 1000 / (1000 + z^2).
  EXPECT_EQ(share_text(0, 1000), "0.000000");
  // For 99.9%, z is about 3.2905 and z^2 about 10.8276, so the upper bound is 10.8276 / 1010.8276.
  // The case where all openings hit is its mirror: 100 - 1.071159 = 98.928841.
  EXPECT_EQ(interval_text(0, 1000), "0.000000% to 1.071159%");
  EXPECT_EQ(interval_text(1000, 1000), "98.928841% to 100.000000%");
  EXPECT_EQ(share_text(1, 3), "33.333333");
}

TEST(DealtReportTest, AtLeastOnDealtRowsSaysTheDecisionIsNotExact) {
  constexpr char kDeck[] = "deck 20\nhand 5\ngroup a 2\nwant a>=1\n";
  // With 100000 openings the interval reaches about 0.5 points either side near 60%, far more than
  // the 0.1 by which 3 copies pass the mark, so either answer is accepted.
  const CommandOutcome outcome =
      run(kDeck, {"--deck", "d.txt", "--vary", "a", "--at-least", "60",
                  "--simulate", "100000"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), 5u);
  // 1 - C(20 - c, 5) / C(20, 5) first reaches 60% at c = 4 (about 71.8%;
  // 3 copies: about 60.1%, too near to decide by dealing).
  EXPECT_TRUE(lines[0] == "3" || lines[0] == "4") << lines[0];
  EXPECT_EQ(lines.back(), "the decision is within these intervals, not exact");
}

}  // namespace
}  // namespace handodds
