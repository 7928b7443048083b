/*
 * Drives the whole command with a fake reader in place of files, and compares its status, its
 * output and its messages as text. The run helper stores a description and a reader status in two
 * globals, and fake_reader hands them back when the command asks for its input. Small decks whose
 * odds can be worked out by hand pin the exact reports, the tables, the fewest-copies answers and
 * the refusals. The later tests cover dealt figures, which must repeat for the same seed, carry
 * their mark, and have intervals that hold the exactly counted share.
 */
#include "exact/deck_command.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deck/deck_solver.h"
#include "exact/exact_command.h"
#include "exact_io/deck_report.h"

namespace handodds {
namespace {

// The description the fake reader hands over, and what it says of it.
std::string g_text;
// Both globals are overwritten by each call of run, so nothing set for one call reaches the next.
DeckInputStatus g_status = DeckInputStatus::kRead;

// Ignores the name and the size bound. A too-long case therefore needs no long text, because the
// command acts on the status alone.
DeckInputStatus fake_reader(const std::string&, size_t, std::string& text) {
  text = g_text;
  return g_status;
}

// Goes through run_exact_command rather than run_deck_command, so the tests also cover how the
// options are parsed, in both forms, --deck X and --deck=X.
CommandOutcome run(const std::string& text, std::vector<std::string> args,
                   const OutputDevice& device = {},
                   DeckInputStatus status = DeckInputStatus::kRead) {
  g_text = text;
  g_status = status;
  return run_exact_command(args, device, fake_reader);
}

// Four cards make 6 hands of two. The single a is in 3 of them, which gives 50%. Of the two b
// cards, 1 hand holds none, 4 hold one and 1 holds both: 16.67, 66.67 and 16.67%.
constexpr char kSmall[] = "deck 4\nhand 2\ngroup a 1\ngroup b 2\nwant a>=1\n";

TEST(DeckCommandTest, ReportsTheQuestionTheWantsAndEveryGroup) {
  const CommandOutcome outcome = run(kSmall, {"--deck", "d.txt"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            " 50.000000%  the question is met (any want line)\n"
            " 50.000000%  want a>=1\n"
            "\n"
            " 50.000000%  a: exactly 0 held at the end\n"
            " 50.000000%  a: exactly 1 held at the end\n"
            "\n"
            " 16.666667%  b: exactly 0 held at the end\n"
            " 66.666667%  b: exactly 1 held at the end\n"
            " 16.666667%  b: exactly 2 held at the end\n");
  const CommandOutcome exact = run(kSmall, {"--fractions", "--deck=-"});
  EXPECT_NE(exact.out.find(" 16.666667%  b: exactly 2 held at the end  (1/6)"),
            std::string::npos);
}

// Four cards, one of them a: a hand of one, turn 2 on the play (one more
// card), a role of a, one card prized, a London mulligan down to one card
// with the first one free.
constexpr char kOpening[] =
    "deck 4\nhand 1\ngroup a 1\nrole r a\nturn 2 play\nprize 1\n"
    "want r>=1\nwant a>=2\n";

// The one a is equally likely to be the opening card, the card drawn on turn 2, the prize or the
// card left over. That gives 1/4 by turn 1, 2/4 by turn 2 and 1/4 prized. With a single a in the
// deck, a>=2 cannot hold, which shows as a zero figure and a note on err while the command still
// succeeds.
TEST(DeckCommandTest, ReportsTheOpeningsFigures) {
  const CommandOutcome outcome = run(kOpening, {"--deck", "d.txt"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.err, "handodds-exact: want line 2 can never hold\n");
  EXPECT_EQ(outcome.out,
            " 50.000000%  the question is met (any want line)\n"
            " 25.000000%    by the end of turn 1 (on the play)\n"
            " 50.000000%    by the end of turn 2 (on the play)\n"
            " 50.000000%  want r>=1\n"
            "  0.000000%  want a>=2\n"
            "\n"
            " 50.000000%  a: exactly 0 held at the end\n"
            " 50.000000%  a: exactly 1 held at the end\n"
            "\n"
            " 50.000000%  r: exactly 0 held at the end (a role)\n"
            " 50.000000%  r: exactly 1 held at the end (a role)\n"
            "\n"
            " 75.000000%  a: exactly 0 prized\n"
            " 25.000000%  a: exactly 1 prized\n");
  // A turn number goes in the count column, and cells that do not apply stay empty, so each row
  // keeps the same four columns.
  EXPECT_EQ(run(kOpening, {"--deck", "-", "--csv"}).out,
            "figure,name,count,percent\n"
            "question,,,50.000000\n"
            "turn,,1,25.000000\n"
            "turn,,2,50.000000\n"
            "want,r>=1,,50.000000\n"
            "want,a>=2,,0.000000\n"
            "held,a,0,50.000000\n"
            "held,a,1,50.000000\n"
            "role,r,0,50.000000\n"
            "role,r,1,50.000000\n"
            "prized,a,0,75.000000\n"
            "prized,a,1,25.000000\n");
}

// No keep line is given in these descriptions, and the figures show the want line deciding which
// hands are kept.
TEST(DeckCommandTest, ReportsTheMulligansFigures) {
  const std::string london =
      "deck 4\nhand 1\ngroup a 1\nmulligan london 1 free\nwant a>=1\n";
  // A hand of one holds the a with chance 1/4 and is kept; otherwise the one mulligan is taken and
  // the second hand is kept whatever it is. A kept hand meets the line with 1/4 + 3/4 * 1/4 =
  // 7/16.
  const CommandOutcome outcome =
      run(london, {"--deck", "d.txt", "--fractions"});
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find(
                " 25.000000%  a hand kept after exactly 0 mulligans  (1/4)\n"
                " 75.000000%  a hand kept after exactly 1 mulligan  (3/4)\n"
                " 43.750000%  a kept hand meets a keep line  (7/16)\n"),
            std::string::npos)
      << outcome.out;
  const std::string redraw =
      "deck 4\nhand 1\ngroup a 1\nmulligan redraw\nwant a>=1\n";
  // Each hand fails with chance 3/4 and is redrawn until one holds the a, so the average number of
  // redraws is (3/4) / (1/4) = 3.
  EXPECT_NE(run(redraw, {"--deck", "d.txt"})
                .out.find(" 75.000000%  the first hand is shuffled back\n"
                          "   3.000000  redraws on average before a hand is "
                          "kept\n"),
            std::string::npos);
  EXPECT_NE(run(redraw, {"--deck", "d.txt", "--csv", "--fractions"})
                .out.find("shuffled_back,,,75.000000,3,4\n"
                          "mean_redraws,,,3.000000,3,1\n"),
            std::string::npos);
  const CommandOutcome never =
      run("deck 4\nhand 1\ngroup a 0\nmulligan redraw\nwant a>=1\n",
          {"--deck", "d.txt"});
  EXPECT_EQ(never.status, kExitUsage);
  EXPECT_EQ(never.err,
            "handodds-exact: d.txt: line 4: no hand can meet a keep line, so a "
            "redraw would never end\n");
}

TEST(DeckCommandTest, CommaSeparatedValues) {
  EXPECT_EQ(run(kSmall, {"--deck", "-", "--csv"}).out,
            "figure,name,count,percent\n"
            "question,,,50.000000\n"
            "want,a>=1,,50.000000\n"
            "held,a,0,50.000000\n"
            "held,a,1,50.000000\n"
            "held,b,0,16.666667\n"
            "held,b,1,66.666667\n"
            "held,b,2,16.666667\n");
  // Fractions come in lowest terms: the 4 hands of 6 with one b print as 2,3.
  EXPECT_EQ(run(kSmall, {"--deck", "-", "--csv", "--fractions"}).out,
            "figure,name,count,percent,numerator,denominator\n"
            "question,,,50.000000,1,2\n"
            "want,a>=1,,50.000000,1,2\n"
            "held,a,0,50.000000,1,2\n"
            "held,a,1,50.000000,1,2\n"
            "held,b,0,16.666667,1,6\n"
            "held,b,1,66.666667,2,3\n"
            "held,b,2,16.666667,1,6\n");
  // A cell a spreadsheet would read as a formula opens as text.
  EXPECT_EQ(run("deck 2\nhand 1\ngroup -A1 1\ngroup _x 1\nwant -A1>=1 _x<=1\n",
                {"--deck", "-", "--csv"})
                .out,
            "figure,name,count,percent\n"
            "question,,,50.000000\n"
            "want,\"'-A1>=1 _x<=1\",,50.000000\n"
            "held,\"'-A1\",0,50.000000\n"
            "held,\"'-A1\",1,50.000000\n"
            "held,_x,0,50.000000\n"
            "held,_x,1,50.000000\n");
}

TEST(DeckCommandTest, VaryTableColumnsCountWhatATerminalShows) {
  // A combining mark takes no column: café written with one is as wide as
  // café written without, and a wide character takes two.
  const auto table = [](const std::string& name) {
    // One card is drawn from four, so c copies give c/4, from 0 to 100% in steps of 25. The rest
    // of the deck is in no group, which lets the table run up to 4 copies.
    return run("deck 4\nhand 1\ngroup " + name + " 1\nwant " + name + ">=1\n",
               {"--deck", "-", "--vary", name})
        .out;
  };
  // This name, the next and the last are 6, 5 and 6 bytes long in UTF-8 but all take four columns,
  // so the rows under them must be padded alike. Padding by bytes would shift them.
  EXPECT_EQ(table("cafe\u0301"),
            "cafe\u0301    question\n"
            "   0    0.000000\n   1   25.000000\n"
            "   2   50.000000\n   3   75.000000\n"
            "   4  100.000000\n");
  EXPECT_EQ(table("caf\u00E9"),
            "caf\u00E9    question\n"
            "   0    0.000000\n   1   25.000000\n"
            "   2   50.000000\n   3   75.000000\n"
            "   4  100.000000\n");
  EXPECT_EQ(table("初動"),
            "初動    question\n"
            "   0    0.000000\n   1   25.000000\n"
            "   2   50.000000\n   3   75.000000\n"
            "   4  100.000000\n");
}

TEST(DeckCommandTest, VaryTableWithBarsOnATerminal) {
  // With c copies the share is 1 - C(4 - c, 2) / 6: 0, then 1 - 3/6 = 50%, then 1 - 1/6 = 83.33%.
  // The table ends at 2 copies because the two b cards fill the other half of the deck.
  EXPECT_EQ(run(kSmall, {"--deck", "-", "--vary", "a"}).out,
            "  a    question\n"
            "  0    0.000000\n"
            "  1   50.000000\n"
            "  2   83.333333\n");
  EXPECT_EQ(run(kSmall, {"--deck", "-", "--vary", "a", "--csv"}).out,
            "copies,question\n0,0.000000\n1,50.000000\n2,83.333333\n");
  // The default device used above gets no bars; they appear once the output is marked as a
  // terminal with a known width.
  OutputDevice terminal;
  terminal.terminal = true;
  terminal.columns = 40;
  const std::string table =
      run(kSmall, {"--deck", "-", "--vary", "a"}, terminal).out;
  // 40 columns leave 22 cells for a bar beside the row (the last column
  // free): 50% is 11 of them, 83.3% 18 and a third, which rounds to 18 and
  // three eighths.
  std::string half;
  for (int i = 0; i < 11; ++i) half += "\xE2\x96\x88";
  std::string most;
  for (int i = 0; i < 18; ++i) most += "\xE2\x96\x88";
  // 83.333333% of 22 cells is 18.33. The third of a cell left over is 2.67 eighths, nearest to 3,
  // so one partial cell follows the 18 full ones.
  most += "\xE2\x96\x8D";
  // The row for 0 copies has no bar and ends right after its figure, without trailing spaces.
  EXPECT_EQ(table,
            "  a    question  0%                100%\n"
            "  0    0.000000\n"
            "  1   50.000000  " +
                half +
                "\n"
                "  2   83.333333  " +
                most + "\n");
}

TEST(DeckCommandTest, FewestCopiesOrNone) {
  // One copy gives 50% and two give 5/6, or 83.33%, just above the 83.3 asked for.
  CommandOutcome outcome =
      run(kSmall, {"--deck", "-", "--vary", "a", "--at-least", "83.3"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.out, "2\n");
  // Exactly one a among two cards has the share c * (4 - c) / 6, which rises and falls again: 0,
  // 50, 66.67, 50 and 0%. Its peak stays under 70%, so the search has to go through all counts up
  // to 4 before it gives up.
  outcome = run("deck 4\nhand 2\ngroup a 1\nwant a=1\n",
                {"--deck", "-", "--vary", "a", "--at-least", "70%"});
  EXPECT_EQ(outcome.status, kExitNotReached);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "handodds-exact: no count of a from 0 to 4 reaches 70%\n");
}

TEST(DeckCommandTest, RefusalsNameTheLineAndWhatIsAllowed) {
  struct Case {
    std::string text;
    std::vector<std::string> args;
    DeckInputStatus status;
    std::string err;
  };
  // Control bytes in a group name, a file name or an option must come out as \x and two hex
  // digits, so that a message cannot drive the terminal that shows it. In the last case the
  // description itself is valid, and only the name given to --vary is refused.
  const std::vector<Case> cases = {
      {"deck 40\ncards 3\n",
       {"--deck", "d.txt"},
       DeckInputStatus::kRead,
       "d.txt: line 2: unknown word 'cards'; a line starts with deck, hand, "
       "group, draw, search, role, turn, prize, mulligan, keep, bottom or "
       "want, a draw or search line may end with always and each, and a turn "
       "line ends with play or draw"},
      {"deck 40\ngroup a\x1B[2J 3\n",
       {"--deck", "-"},
       DeckInputStatus::kRead,
       "standard input: line 2: 'a\\x1B[2J' cannot be a name: a name is 1 to "
       "20 letters, digits, _ or -, not digits alone"},
      {"deck 4\nhand 5\ngroup a 1\nwant a>=1\n",
       {"--deck", "d"},
       DeckInputStatus::kRead,
       "d: line 2: a hand of 5 cards is larger than the deck of 4 cards"},
      {"",
       {"--deck", "big"},
       DeckInputStatus::kTooLong,
       "big: the description is longer than 65536 bytes, the most allowed"},
      {"",
       {"--deck", "no\x07pe"},
       DeckInputStatus::kCannotRead,
       "cannot read no\\x07pe"},
      {kSmall,
       {"--deck", "d", "--vary", "c\x1B"},
       DeckInputStatus::kRead,
       "--vary: 'c\\x1B' is not a group of d"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run(c.text, c.args, {}, c.status);
    EXPECT_EQ(outcome.status, kExitUsage) << c.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "handodds-exact: " + c.err + "\n");
  }
  // Checked on a refusal built by hand, because the command answers kTooComplex by dealing and
  // does not print this message.
  DeckRefusal too_complex;
  too_complex.problem = DeckProblem::kTooComplex;
  too_complex.values = {"1000000"};
  EXPECT_EQ(deck_refusal_message(too_complex),
            "counting this description exactly would take more than 1000000 "
            "states; name smaller counts in the conditions, or use fewer draw "
            "cards or a smaller hand");
}

// ---- Dealt where exact counting would exceed its budget ----------------

std::vector<std::string> lines_of(const std::string& text) {
  // getline gives no extra empty line after the final newline but keeps the blank lines in
  // between, and the line counts expected below depend on both.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counting this exactly takes some 1.1 million states' worth of work:
// beyond the budget, within a larger one.
constexpr char kBeyond[] =
    "deck 80\nhand 10\nturn 3 draw\ngroup a 10\ngroup b 10\ngroup c 10\n"
    "group d 10\ngroup e 10\ndraw x 4 2 each\ndraw y 3 1\n"
    "want a>=3 b>=3 c>=2\nwant d>=2 e>=3\nwant a=1 c>=4\n";

// Per cent text with six decimals as a whole number of millionths.
int64_t millionths(const std::string& text) {
  // Needs a point with six decimals after it. " 50.000000" becomes 50000000, as stoll skips the
  // leading spaces; whole numbers can then be compared without rounding.
  const size_t point = text.find('.');
  return std::stoll(text.substr(0, point)) * 1000000 +
         std::stoll(text.substr(point + 1, 6));
}

TEST(DeckCommandDealtTest, BeyondTheBudgetEveryFigureIsDealtAndHoldsTheOdds) {
  const DeckReading reading = read_deck_description(kBeyond);
  ASSERT_TRUE(reading.ok);
  // The premise of the test: if the default budget were enough, the command would count exactly
  // and deal nothing.
  ASSERT_FALSE(solve_deck(reading.description).ok);
  // The larger budget lets the same description be counted, which gives the true odds to hold the
  // dealt figures against.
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
  // Every figure of the exact report, by its label, within the dealt
  // figure's interval; a count never dealt is one the interval of no hits
  // holds.
  std::map<std::string, std::pair<int64_t, int64_t>> dealt;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t open = line.find("  [simulated, 99.9%: ");
    if (open == std::string::npos) continue;
    const size_t to = line.find("% to ", open);
    dealt[line.substr(13, open - 13)] = {
        millionths(line.substr(open + 21, to - open - 21)),
        millionths(line.substr(to + 5))};
  }
  const std::vector<std::string> exact_lines =
      lines_of(format_deck_report(reading.description, exact.odds, false));
  int checked = 0;
  for (const std::string& line : exact_lines) {
    if (line.empty()) continue;
    // The exact report is asked for without fractions, so the text from 13 to the end of the line
    // is the bare label, the same key as above.
    const int64_t p = millionths(line.substr(0, 10));
    const auto it = dealt.find(line.substr(13));
    // A label missing from the deal had no hits. Its upper bound is z^2 / (100000000 + z^2) with
    // z^2 about 10.83, or 0.0000108%, which is 10.8 millionths and rounds to 11.
    const std::pair<int64_t, int64_t> bounds =
        it != dealt.end() ? it->second
                          : std::make_pair(int64_t{0}, int64_t{11});
    // At 99.9% each, one of so many figures could fall outside by chance. The seed is fixed, so
    // the same deal is judged on every run.
    EXPECT_LE(bounds.first, p) << line;
    EXPECT_GE(bounds.second, p) << line;
    ++checked;
  }
  // Had no line been read, the comparisons above would pass without checking anything; this makes
  // sure that they ran.
  EXPECT_GT(checked, 40);
  for (const std::string& line : lines) {
    if (!line.empty()) {
      EXPECT_NE(line.find("simulated"), std::string::npos) << line;
    }
  }
}

TEST(DeckCommandDealtTest, SimulateAndSeedDealAnyDescriptionAgain) {
  constexpr char kSmall[] = "deck 4\nhand 2\ngroup a 1\ngroup b 2\nwant a>=1\n";
  const CommandOutcome a =
      run(kSmall, {"--deck", "d.txt", "--simulate", "1000", "--seed=7"});
  EXPECT_EQ(a.status, kExitSuccess);
  const std::vector<std::string> lines = lines_of(a.out);
  // The header, then the nine lines of the exact report for this deck: the question and the want,
  // a blank line, two for a, a blank line, and three for b.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0],
            "simulated: 1000 openings were dealt as asked with seed 7 "
            "(--simulate 1000 --seed 7 deals them again); each figure is the "
            "share of them, with its 99.9% Wilson score interval");
  EXPECT_EQ(
      run(kSmall, {"--deck", "d.txt", "--simulate", "1000", "--seed=7"}).out,
      a.out);
  // Shows that the seed reaches the dealer. Both seeds are fixed, so the difference between the
  // two reports does not vary from run to run.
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
  // No --seed is given here, so the 1 after the number of openings is the default seed. Each row
  // must carry the mark, since a CSV row may be read apart from the others.
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NE(rows[i].find(",simulated,1000,1,"), std::string::npos) << rows[i];
  }
}

TEST(DeckCommandDealtTest, IntervalsOfNoneAndAll) {
  // z^2 / (1000 + z^2) and 1000 / (1000 + z^2).
  EXPECT_EQ(share_text(0, 1000), "0.000000");
  // A share of 0 or 100% still has an interval with some width. With z^2 about 10.83, the bound
  // for no hits is 10.83 / 1010.83, or 1.07%, and the one for all hits is 1000 / 1010.83, or
  // 98.93%.
  EXPECT_EQ(interval_text(0, 1000), "0.000000% to 1.071159%");
  EXPECT_EQ(interval_text(1000, 1000), "98.928841% to 100.000000%");
  EXPECT_EQ(share_text(1, 3), "33.333333");
}

TEST(DeckCommandDealtTest, AtLeastOnDealtRowsSaysTheDecisionIsNotExact) {
  constexpr char kDeck[] = "deck 20\nhand 5\ngroup a 2\nwant a>=1\n";
  // Three copies give 1 - 6188 / 15504, about 60.09%, only 0.09 points from the 60 asked for. The
  // standard deviation of a share over 100000 openings is about 0.15 points, so the deal may end
  // at 3 copies or go on to 4.
  const CommandOutcome outcome =
      run(kDeck, {"--deck", "d.txt", "--vary", "a", "--at-least", "60",
                  "--simulate", "100000"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  const std::vector<std::string> lines = lines_of(outcome.out);
  // The count, the header, the row before the deciding one, the deciding row and the closing
  // remark.
  ASSERT_EQ(lines.size(), 5u);
  // 1 - C(20 - c, 5) / C(20, 5) first reaches 60% at c = 4 (about 71.8%;
  // 3 copies: about 60.1%, too near to decide by dealing).
  EXPECT_TRUE(lines[0] == "3" || lines[0] == "4") << lines[0];
  EXPECT_EQ(lines.back(), "the decision is within these intervals, not exact");
}

TEST(DeckCommandDealtTest, VaryDealsEveryRowUpToTheFirstCertain) {
  // With 4 copies of 5 cards every hand of 2 holds one: the last row. No
  // hits of 20000: the interval reaches z^2 / (20000 + z^2).
  constexpr char kDeck[] = "deck 5\nhand 2\ngroup a 1\nwant a>=1\n";
  const CommandOutcome table =
      run(kDeck, {"--deck", "d.txt", "--vary", "a", "--simulate", "20000"});
  EXPECT_EQ(table.status, kExitSuccess);
  const std::vector<std::string> lines = lines_of(table.out);
  // The header, the column names and the rows for 0 to 4 copies. The deck has room for 5, so the
  // missing sixth row shows that the table stops once the share is certain.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "  a    question");
  // The first 15 characters hold the count and the share; the interval follows them.
  EXPECT_EQ(lines[2].substr(0, 15), "  0    0.000000");
  EXPECT_EQ(lines[6].substr(0, 15), "  4  100.000000");
  for (size_t i = 2; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find("[simulated, 99.9%: "), std::string::npos);
  }
  const CommandOutcome csv = run(kDeck, {"--deck", "d.txt", "--vary", "a",
                                         "--simulate", "20000", "--csv"});
  // The CSV has no header sentence above its column names, so the method, openings and seed
  // columns carry the mark instead.
  EXPECT_EQ(lines_of(csv.out)[0],
            "copies,question,low,high,method,openings,seed");
  // The upper bound for no hits is 10.83 / 20010.83, or 0.0541%.
  EXPECT_EQ(lines_of(csv.out)[1],
            "0,0.000000,0.000000,0.054109,simulated,20000,1");
}

}  // namespace
}  // namespace handodds
