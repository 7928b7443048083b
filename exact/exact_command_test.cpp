#include "exact/exact_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "exact/version.h"
#include "odds/exact_odds.h"
#include "rule/rule.h"

namespace handodds {
namespace {

constexpr char kFullBlock[] = "\xE2\x96\x88";

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The words of a line, split at runs of spaces.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> result;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) result.push_back(word);
  return result;
}

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

bool has_block_characters(const std::string& text) {
  // U+2588..U+258F are E2 96 88..8F in UTF-8.
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '\xE2' && text[i + 1] == '\x96' &&
        static_cast<unsigned char>(text[i + 2]) >= 0x88 &&
        static_cast<unsigned char>(text[i + 2]) <= 0x8F) {
      return true;
    }
  }
  return false;
}

// The odds of a 40-card deck with three target cards, worked out
// independently with exact rational arithmetic and printed to six decimals.
TEST(ExactCommandTest, FortyCardsThreeTargets) {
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
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n') + 1), c.first_line)
        << c.args[0] << " " << c.args[1];
  }
}

// Every row of the table holds what the one-count command prints for its
// count, the rows run from the least count the deck allows without a gap,
// and the table stops at the first count that prints 100.000000 (for 200
// cards before the odds are exactly 100%, for 40 cards where they are).
TEST(ExactCommandTest, TableRowsAreTheOneCountOdds) {
  struct Case {
    int deck;
    int last_count;
  };
  const Case cases[] = {{6, 1},  {7, 2},   {8, 3},   {9, 3},
                        {12, 6}, {40, 34}, {60, 54}, {200, 189}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "deck " << c.deck);
    const CommandOutcome table = run_exact_command({std::to_string(c.deck)});
    ASSERT_EQ(table.status, kExitSuccess);
    ASSERT_EQ(table.err, "");
    const std::vector<std::string> lines = split(table.out, '\n');
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "ルモテ    存在       一枚       ニ枚       三枚       四枚    "
              "   五枚       六枚");
    const int first = min_target_count(c.deck);
    ASSERT_EQ(lines.size() - 1, static_cast<size_t>(c.last_count - first + 1));
    for (size_t i = 1; i < lines.size(); ++i) {
      const int count = first + static_cast<int>(i) - 1;
      SCOPED_TRACE(testing::Message() << "count " << count);
      EXPECT_EQ(lines[i].size(), 80u);
      const std::vector<std::string> row = words(lines[i]);
      ASSERT_EQ(row.size(), 8u);
      EXPECT_EQ(row[0], std::to_string(count));
      const std::vector<std::string> one = split(
          run_exact_command({std::to_string(c.deck), std::to_string(count)})
              .out,
          '\n');
      ASSERT_EQ(one.size(), 7u);
      for (int line = 0; line < 7; ++line) {
        // "存在41.877120%": six bytes of label, the number, the sign.
        EXPECT_EQ(row[line + 1], one[line].substr(6, one[line].size() - 7));
      }
      EXPECT_EQ(row[1] == "100.000000", count == c.last_count);
    }
  }
}

// The answers of --at-least at and around the counts where the odds of a
// 40-card deck first pass 80% (9 cards, 83.103592%) and of a 200-card deck
// (46 cards), worked out independently with exact rational arithmetic.
// Eight cards give 78.894586607434904648526939548611...% exactly, which
// prints as 78.894587 and is the nearest double to 78.8945866074349046485:
// only an exact comparison tells those apart.
TEST(ExactCommandTest, AtLeastFindsTheFewestCount) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {{"40", "--at-least", "80"}, "9\n"},
      {{"40", "--at-least", "83.103591"}, "9\n"},
      {{"40", "--at-least", "83.103592"}, "10\n"},  // printed, but above
      {{"40", "--at-least", "78.894586"}, "8\n"},
      {{"40", "--at-least", "78.894587"}, "9\n"},  // prints so for 8 cards
      {{"40", "--at-least", "78.894586607434904648526939548611"}, "8\n"},
      {{"40", "--at-least", "78.894586607434904648526939548612"}, "9\n"},
      {{"40", "--at-least", "78.8945866074349046485"}, "8\n"},
      {{"40", "--at-least", "78.8945866074349046486"}, "9\n"},
      {{"40", "--at-least", "16.153846"}, "1\n"},
      {{"40", "--at-least", "0"}, "0\n"},
      {{"40", "--at-least", "-0.0"}, "0\n"},
      {{"40", "--at-least", "0.0000001"}, "1\n"},
      {{"40", "--at-least", "99.999974"}, "34\n"},  // 33 prints 99.999974
      {{"40", "--at-least", "99.99997"}, "33\n"},
      {{"40", "--at-least", "100"}, "34\n"},
      {{"40", "--at-least", "100.000"}, "34\n"},
      {{"40", "--at-least", "80%"}, "9\n"},
      {{"40", "--at-least", "+80."}, "9\n"},
      {{"40", "--at-least", "080.000"}, "9\n"},
      {{"40", "--at-least", ".5"}, "1\n"},
      {{"--at-least", "80", "40"}, "9\n"},
      {{"40", "--at-least=80"}, "9\n"},
      {{"40", "--at-least", "70", "--at-least", "80"}, "9\n"},
      {{"200", "--at-least", "80"}, "46\n"},
      {{"200", "--at-least", "79.259451"}, "46\n"},
      {{"200", "--at-least", "79.25945"}, "45\n"},
      {{"8", "--at-least", "0"}, "3\n"},
      {{"6", "--at-least", "100"}, "1\n"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run_exact_command(c.args);
    SCOPED_TRACE(joined(c.args));
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, c.out);
  }
}

// The CSV rows are the table's rows at full precision: each number reads
// back as exactly the double nearest the exact odds, and rounds to what
// the table prints.
TEST(ExactCommandTest, CsvReadsBackAsTheExactOdds) {
  const CommandOutcome one = run_exact_command({"--csv", "40", "3"});
  EXPECT_EQ(one.status, kExitSuccess);
  // The digits are Python's shortest repr of the correctly rounded
  // fractions.
  EXPECT_EQ(one.out,
            "targets,at_least_one,exactly_1,exactly_2,exactly_3,exactly_4,"
            "exactly_5,exactly_6\n"
            "3,41.87712003501477,36.35846372688478,5.31458584090163,"
            "0.20407046722836197,0,0,0\n");

  for (const char* deck : {"9", "60", "200"}) {
    SCOPED_TRACE(deck);
    const std::vector<std::string> csv =
        split(run_exact_command({deck, "--csv"}).out, '\n');
    const std::vector<std::string> table =
        split(run_exact_command({deck}).out, '\n');
    ASSERT_EQ(csv.size(), table.size());
    for (size_t i = 1; i < csv.size(); ++i) {
      const std::vector<std::string> fields = split(csv[i], ',');
      const std::vector<std::string> cells = words(table[i]);
      ASSERT_EQ(fields.size(), 8u);
      EXPECT_EQ(fields[0], cells[0]);
      const ExactOdds odds = exact_odds(std::atoi(deck), std::stoi(fields[0]));
      for (int line = 0; line < 7; ++line) {
        const std::string& field = fields[line + 1];
        EXPECT_EQ(field.find_first_not_of("0123456789."), std::string::npos)
            << field;
        char* end = nullptr;
        const double value = std::strtod(field.c_str(), &end);
        EXPECT_EQ(*end, '\0');
        EXPECT_EQ(value,
                  exact_percentage(odds.numerators[line], odds.denominator))
            << field;
        char printed[32];
        std::snprintf(printed, sizeof printed, "%.6f", value);
        EXPECT_EQ(printed, cells[line + 1]);
      }
    }
  }
}

TEST(ExactCommandTest, BarsOnlyOnATerminal) {
  struct Case {
    std::vector<std::string> args;
    OutputDevice device;
    bool bars;
  };
  const Case cases[] = {
      {{"40"}, {true, 130}, true},
      {{"40"}, {true, 80}, true},
      {{"40"}, {true, 20}, true},
      {{"40"}, {false, 130}, false},
      {{"40", "3"}, {true, 130}, false},
      {{"40", "--csv"}, {true, 130}, false},
      {{"40", "--at-least", "80"}, {true, 130}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << joined(c.args) << ", " << c.device.columns << " columns");
    const CommandOutcome outcome = run_exact_command(c.args, c.device);
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(has_block_characters(outcome.out), c.bars);
  }
}

// On a wide terminal each bar follows its row, two spaces after the
// figures, and a full bar ends one column short of the right edge, under
// the "100%" of the heading; on a narrower one each bar has a line of its
// own, as wide as the terminal allows.
TEST(ExactCommandTest, BarsFollowTheTerminalsWidth) {
  const int kRowWidth = 80;
  {
    const std::vector<std::string> lines =
        split(run_exact_command({"40"}, {true, 130}).out, '\n');
    const int cells = 130 - kRowWidth - 2 - 1;  // 47
    ASSERT_EQ(lines.size(), 36u);
    // The heading: the labels take two columns each but three bytes.
    const std::string scale = lines[0].substr(lines[0].size() - cells);
    EXPECT_EQ(scale, "0%" + std::string(cells - 6, ' ') + "100%");
    EXPECT_EQ(lines[1].size(), 80u);  // 0%: no bar, no spaces behind
    // 9 cards, 83.103592%: 39.06 cells, 312 eighths.
    EXPECT_EQ(lines[10].substr(80), "  " + odds_bar(1, 1, 39));
    EXPECT_EQ(lines[35].substr(80), "  " + odds_bar(1, 1, cells));
  }
  {
    const std::vector<std::string> lines =
        split(run_exact_command({"40"}, {true, 100}).out, '\n');
    ASSERT_EQ(lines.size(), 1u + 2 * 35);
    EXPECT_EQ(lines[0].find('%'), std::string::npos);  // no scale
    EXPECT_EQ(lines[2], "");                           // 0 cards
    EXPECT_EQ(words(lines[19])[0], "9");
    // 95 cells: 83.103592% is 78.95 cells, 632 eighths.
    EXPECT_EQ(lines[20], "    " + odds_bar(1, 1, 79));
    EXPECT_EQ(lines[70], "    " + odds_bar(1, 1, 100 - 4 - 1));
  }
}

// Bars go beside the rows from the narrowest terminal that leaves them 20
// cells (the row's 80 columns, two spaces, 20 cells and the last column
// free) and on lines of their own below it; none off a terminal.
TEST(ExactCommandTest, BarsBesideTheRowsFromTheNarrowestWidthThatAllowsThem) {
  const struct {
    bool terminal;
    int columns;
    size_t lines;
    int side_cells;  // 0: no bar beside the rows
  } cases[] = {
      {true, 103, 36, 20},
      {true, 102, 1 + 2 * 35, 0},
      {true, 104, 36, 21},
      {false, 103, 36, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::vector<std::string> lines =
        split(run_exact_command({"40"}, {c.terminal, c.columns}).out, '\n');
    ASSERT_EQ(lines.size(), c.lines);
    // The last row, 34 cards, prints as certain: a full bar.
    const std::string& row = lines[c.terminal && c.side_cells == 0 ? 69 : 35];
    EXPECT_EQ(row.substr(0, 15), " 34 100.000000 ");
    if (c.side_cells > 0) {
      EXPECT_EQ(row.substr(80), "  " + odds_bar(1, 1, c.side_cells));
    } else {
      EXPECT_EQ(row.size(), 80u);
    }
    if (c.terminal && c.side_cells == 0) {
      EXPECT_EQ(lines[70], "    " + odds_bar(1, 1, c.columns - 4 - 1));
    }
  }
}

TEST(ExactCommandTest, RefusesBadArgumentsWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "missing DECK"},
      {{"--csv"}, "missing DECK"},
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
      {{"5"}, "DECK must be from 6 to 200, not 5"},
      {{"201", "--csv"}, "DECK must be from 6 to 200, not 201"},
      {{"201", "--at-least", "80"}, "DECK must be from 6 to 200, not 201"},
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
      {{"--decks", "40", "3"}, "unknown option '--decks'"},
      {{"--deck", "40", "3"},
       "--deck cannot be used with DECK or TARGETS ('3')"},
      {{"40", "3", "-v"}, "unknown option '-v'"},
      {{"--deck"}, "option '--deck' needs a value"},
      {{"--deck="}, "--deck needs a FILE, or - for stdin"},
      {{"--vary", "a", "40"}, "--vary needs --deck FILE"},
      {{"40", "--fractions"}, "--fractions needs --deck FILE"},
      {{"--deck", "d", "--at-least", "50"},
       "--at-least with --deck needs --vary"},
      {{"--deck", "d", "--vary", "a", "--at-least", "50", "--csv"},
       "--at-least cannot be used with --csv"},
      {{"--deck", "d", "--vary=a", "--at-least=50", "--fractions"},
       "--at-least cannot be used with --fractions"},
      {{"--deck", "d", "--vary", "a", "--at-least", "101"},
       "P must be from 0 to 100, not 101"},
      {{"40", "--at-least"}, "option '--at-least' needs a value P"},
      {{"40", "3", "--at-least", "80"},
       "--at-least cannot be used with TARGETS"},
      {{"40", "--at-least", "80", "--csv"},
       "--at-least cannot be used with --csv"},
      {{"40", "--at-least", "eighty"}, "P must be a number, not 'eighty'"},
      {{"40", "--at-least", ""}, "P must be a number, not ''"},
      {{"40", "--at-least", "."}, "P must be a number, not '.'"},
      {{"40", "--at-least", "%"}, "P must be a number, not '%'"},
      {{"40", "--at-least", "8e1"}, "P must be a number, not '8e1'"},
      {{"40", "--at-least", "80,5"}, "P must be a number, not '80,5'"},
      {{"40", "--at-least", "1.2.3"}, "P must be a number, not '1.2.3'"},
      {{"40", "--at-least", " 80"}, "P must be a number, not ' 80'"},
      {{"40", "--at-least", "nan"}, "P must be a number, not 'nan'"},
      {{"40", "--at-least=-"}, "P must be a number, not '-'"},
      {{"40", "--at-least", "100.0000001"},
       "P must be from 0 to 100, not 100.0000001"},
      {{"40", "--at-least", "101"}, "P must be from 0 to 100, not 101"},
      {{"40", "--at-least", "99999999999999999999"},
       "P must be from 0 to 100, not 99999999999999999999"},
      {{"40", "--at-least", "-0.000001"},
       "P must be from 0 to 100, not -0.000001"},
      {{"40", "--at-least", "-80"}, "P must be from 0 to 100, not -80"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run_exact_command(c.args);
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
    EXPECT_EQ(outcome.out.rfind("Usage: handodds-exact [--csv] DECK [TARGETS]\n"
                                "       handodds-exact DECK --at-least P\n",
                                0),
              0u)
        << option;
  }
  // Help wins over arguments that would be refused, up to "--".
  EXPECT_EQ(run_exact_command({"999", "--help"}).status, kExitSuccess);
  EXPECT_EQ(run_exact_command({"--", "--help"}).status, kExitUsage);
}

TEST(ExactCommandTest, VersionIsTheProjectVersion) {
  const CommandOutcome outcome = run_exact_command({"--version"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, std::string("handodds-exact ") + kVersion + "\n");
  // A version of three numbers, as the release's files are named.
  int parts = 1;
  for (const char c : std::string(kVersion)) {
    if (c == '.') {
      ++parts;
    } else {
      EXPECT_TRUE(c >= '0' && c <= '9') << kVersion;
    }
  }
  EXPECT_EQ(parts, 3) << kVersion;
  // Like help, it wins over arguments that would be refused, up to "--".
  EXPECT_EQ(run_exact_command({"999", "--version"}).status, kExitSuccess);
  EXPECT_EQ(run_exact_command({"--", "--version"}).status, kExitUsage);
}

}  // namespace
}  // namespace handodds
