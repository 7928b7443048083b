/*
 * Runs the exact-odds command in process, with argument lists in place of a command line, and
 * compares the status and the two texts it returns. Accepted arguments must leave the error text
 * empty, and refused ones must leave the output empty, so a run never mixes a result with a
 * complaint. The tables hold the limits of both numbers and the spellings at the edge of what
 * counts as a number or an option.
 */
#include "console/exact_command.h"

#include <gtest/gtest.h>

namespace handodds {
namespace {

// The odds of a 40-card deck with three target cards, worked out
// independently with exact rational arithmetic and printed to six decimals.
TEST(ExactCommandTest, FortyCardsThreeTargets) {
  // The first figure is the sum of the rows below it: 36.358464 + 5.314586 + 0.204070 = 41.877120.
  // The rows for four to six cards cannot happen with three targets but are still printed, as
  // zeros.
  const CommandOutcome outcome = run_exact_command({"40", "3"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            "存在41.877120%\n"
            "一枚36.358464%\n"
            "ニ枚5.314586%\n"
            "三枚0.204070%\n"
            "四枚0.000000%\n"
            "五枚0.000000%\n"
            "六枚0.000000%\n");
}

TEST(ExactCommandTest, AcceptsTheDialoguesWholeRange) {
  struct Case {
    std::vector<std::string> args;
    const char* first_line;
  };
  // 8 with 3 and 6 with 1 sit on the lower limit of TARGETS, and both leave five other cards. A
  // plus sign, leading zeros and a "--" before the numbers must not change the result.
  const Case cases[] = {
      {{"60", "10"}, "存在70.034294%\n"},
      {{"8", "3"}, "存在100.000000%\n"},
      {{"6", "1"}, "存在100.000000%\n"},
      {{"9", "0"}, "存在0.000000%\n"},
      {{"200", "199"}, "存在100.000000%\n"},
      {{"+40", "003"}, "存在41.877120%\n"},
      {{"--", "40", "3"}, "存在41.877120%\n"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run_exact_command(c.args);
    EXPECT_EQ(outcome.status, kExitSuccess) << c.args[0];
    EXPECT_EQ(outcome.err, "") << c.args[0];
    // Without a newline, find() gives npos, and npos + 1 wraps to 0, so the empty string is
    // compared and the case fails.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n') + 1), c.first_line)
        << c.args[0] << " " << c.args[1];
  }
}

TEST(ExactCommandTest, RefusesBadArgumentsWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 4294967336 is 2^32 + 40, which would pass as 40 if it were cut to 32 bits. "-40" is read as a
  // number out of range, while "-v" is an option. The lower limit of TARGETS moves with the deck,
  // and the upper one stays 199.
  const Case cases[] = {
      {{}, "missing DECK and TARGETS"},
      {{"40"}, "missing TARGETS"},
      {{"40", "3", "1000"}, "too many arguments: '1000'"},
      {{"forty", "3"}, "DECK must be a whole number, not 'forty'"},
      {{"40x", "3"}, "DECK must be a whole number, not '40x'"},
      {{" 40", "3"}, "DECK must be a whole number, not ' 40'"},
      {{"", "3"}, "DECK must be a whole number, not ''"},
      {{"-", "3"}, "DECK must be a whole number, not '-'"},
      {{"４０", "3"}, "DECK must be a whole number, not '４０'"},
      {{"5", "3"}, "DECK must be from 6 to 200, not 5"},
      {{"201", "3"}, "DECK must be from 6 to 200, not 201"},
      {{"-40", "3"}, "DECK must be from 6 to 200, not -40"},
      {{"4294967336", "3"}, "DECK must be from 6 to 200, not 4294967336"},
      {{"40", "3.5"}, "TARGETS must be a whole number, not '3.5'"},
      {{"40", "-1"},
       "TARGETS must be from 0 to 199 for a deck of 40 cards, "
       "not -1"},
      {{"40", "200"},
       "TARGETS must be from 0 to 199 for a deck of 40 cards, "
       "not 200"},
      {{"8", "2"},
       "TARGETS must be from 3 to 199 for a deck of 8 cards, "
       "not 2"},
      {{"6", "0"},
       "TARGETS must be from 1 to 199 for a deck of 6 cards, "
       "not 0"},
      {{"--deck", "40", "3"}, "unknown option '--deck'"},
      {{"40", "3", "-v"}, "unknown option '-v'"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run_exact_command(c.args);
    // Labelled by message because the first case has no args[0] to print.
    EXPECT_EQ(outcome.status, kExitUsage) << c.message;
    EXPECT_EQ(outcome.out, "") << c.message;
    EXPECT_EQ(outcome.err, std::string("handodds-exact: ") + c.message +
                               "\nTry 'handodds-exact --help' for more "
                               "information.\n");
  }
}

TEST(ExactCommandTest, HelpGoesToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const CommandOutcome outcome = run_exact_command({option});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.err, "");
    // rfind() from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(outcome.out.rfind("Usage: handodds-exact DECK TARGETS\n", 0), 0u)
        << option;
  }
  // Help wins over arguments that would be refused, up to "--".
  EXPECT_EQ(run_exact_command({"999", "--help"}).status, kExitSuccess);
  EXPECT_EQ(run_exact_command({"--", "--help"}).status, kExitUsage);
}

}  // namespace
}  // namespace handodds
