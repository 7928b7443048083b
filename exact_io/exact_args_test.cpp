/*
 * Checks how handodds-exact's arguments are read, running short command lines through
 * parse_exact_args and percentages straight through parse_percent. Accepted lines are judged by
 * the request fields they fill, refused ones by the exact wording of the error, so rewording a
 * message means changing it here too. The tests of whole command lines reuse one request and one
 * error string across their calls, so a value left over from an earlier call can show up in a
 * later check.
 */
#include "exact_io/exact_args.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace handodds {
namespace {

// What --at-least reads: the digits as written, zeros at the end dropped,
// the whole part clamped, and any negative number but zero as -1, so that
// the range check refuses it.
TEST(ExactArgsTest, PercentReadsTheDigitsAsWritten) {
  struct Case {
    const char* text;
    bool ok;
    int32_t whole;
    const char* decimals;
  };
  // Decimals are compared as text because zeros in front count: "100.0000001" must keep "0000001",
  // which a number would turn into 1.
  const Case cases[] = {
      {"80", true, 80, ""},       {"80%", true, 80, ""},
      {"79.25", true, 79, "25"},  {"79.2500", true, 79, "25"},
      {".5", true, 0, "5"},       {"5.", true, 5, ""},
      {"+12.5%", true, 12, "5"},  {"-0", true, 0, ""},
      {"-0.000", true, 0, ""},    {"-3", true, -1, ""},
      {"123456", true, 1000, ""}, {"100.0000001", true, 100, "0000001"},
      {"", false, 0, ""},         {"%", false, 0, ""},
      {".", false, 0, ""},        {"1.2.3", false, 0, ""},
      {"80%%", false, 0, ""},     {"8 0", false, 0, ""},
      {"1e2", false, 0, ""},      {"--5", false, 0, ""},
  };
  for (const Case& c : cases) {
    DecimalPercent p;
    EXPECT_EQ(parse_percent(c.text, p), c.ok) << c.text;
    // A refused text promises nothing about `p`, so the last two columns of those rows go unused.
    if (!c.ok) continue;
    EXPECT_EQ(p.whole, c.whole) << c.text;
    EXPECT_EQ(p.decimals, c.decimals) << c.text;
  }
}

// The mode a command line asks for, and what it carries.
TEST(ExactArgsTest, ModesAndOperands) {
  ExactRequest r;
  std::string error;
  ASSERT_TRUE(parse_exact_args({"40", "3"}, r, error));
  EXPECT_EQ(r.mode, ExactRequest::Mode::kReport);
  EXPECT_EQ(r.deck, 40);
  EXPECT_EQ(r.targets, 3);
  // The `--` ends the options, leaving 40 as DECK. The request still holds kReport from the call
  // before, so kTable must be set anew.
  ASSERT_TRUE(parse_exact_args({"--csv", "--", "40"}, r, error));
  EXPECT_EQ(r.mode, ExactRequest::Mode::kTable);
  EXPECT_TRUE(r.csv);
  ASSERT_TRUE(parse_exact_args({"40", "--at-least=80.5%"}, r, error));
  EXPECT_EQ(r.mode, ExactRequest::Mode::kAtLeast);
  EXPECT_EQ(r.at_least.whole, 80);
  EXPECT_EQ(r.at_least.decimals, "5");
  EXPECT_EQ(r.at_least_text, "80.5%");
  // Help is given before the operands are checked.
  ASSERT_TRUE(parse_exact_args({"999", "-h"}, r, error));
  EXPECT_EQ(r.mode, ExactRequest::Mode::kHelp);
  EXPECT_FALSE(parse_exact_args({"40", "3", "--at-least", "5"}, r, error));
  EXPECT_EQ(error, "--at-least cannot be used with TARGETS");
}

// --list FILE stands alone: it prints a description and counts nothing.
TEST(ExactArgsTest, ListStandsAlone) {
  ExactRequest r;
  std::string error;
  ASSERT_TRUE(parse_exact_args({"--list", "deck.txt"}, r, error));
  EXPECT_EQ(r.mode, ExactRequest::Mode::kList);
  EXPECT_EQ(r.deck_file, "deck.txt");
  ASSERT_TRUE(parse_exact_args({"--list=-"}, r, error));
  EXPECT_EQ(r.deck_file, "-");
  // A missing value and an empty one get different messages. The --csv row puts --list second, yet
  // the message still names --list first, and "--lister" must not pass as --list with something
  // behind it.
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"--list"}, "option '--list' needs a value"},
      {{"--list="}, "--list needs a FILE, or - for stdin"},
      {{"--list", "a", "--deck", "b"}, "--list cannot be used with --deck"},
      {{"--csv", "--list", "a"}, "--list cannot be used with --csv"},
      {{"--list", "a", "--vary", "x"}, "--list cannot be used with --vary"},
      {{"--list", "a", "40"},
       "--list cannot be used with DECK or TARGETS ('40')"},
      {{"--lister", "a"}, "unknown option '--lister'"},
  };
  for (const auto& [args, message] : refused) {
    EXPECT_FALSE(parse_exact_args(args, r, error)) << message;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace handodds

namespace handodds {
namespace {

TEST(ExactArgsTest, SimulateAndSeed) {
  ExactRequest r;
  std::string error;
  ASSERT_TRUE(parse_exact_args({"--deck", "d", "--simulate", "5", "--seed=0"},
                               r, error));
  EXPECT_EQ(r.simulate, 5u);
  EXPECT_EQ(r.seed, 0u);
  // The same request held 5 and 0 just before, so this shows that a parse without the options
  // brings back their defaults.
  ASSERT_TRUE(parse_exact_args({"--deck", "d"}, r, error));
  EXPECT_EQ(r.simulate, 0u);
  EXPECT_EQ(r.seed, kDefaultDealSeed);
  ASSERT_TRUE(parse_exact_args(
      {"--deck", "d", "--seed", "18446744073709551615"}, r, error));
  // This is 2^64 - 1, the largest seed. The table below refuses the next number up, which would
  // wrap to 0, itself a valid seed.
  EXPECT_EQ(r.seed, ~uint64_t{0});
  // A count of 0 is refused because 0 in `simulate` means not asked. The "-5" is taken as the
  // option's value, so the message quotes it instead of calling it an unknown option.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } refused[] = {
      {{"--deck", "d", "--simulate", "0"},
       "--simulate takes a number of openings from 1 to 1000000000000, not "
       "'0'"},
      {{"--deck", "d", "--simulate", "-5"},
       "--simulate takes a number of openings from 1 to 1000000000000, not "
       "'-5'"},
      {{"--deck", "d", "--simulate=1000000000001"},
       "--simulate takes a number of openings from 1 to 1000000000000, not "
       "'1000000000001'"},
      {{"--deck", "d", "--seed", "18446744073709551616"},
       "--seed takes a whole number from 0 to 18446744073709551615, not "
       "'18446744073709551616'"},
      {{"--deck", "d", "--seed", "1e3"},
       "--seed takes a whole number from 0 to 18446744073709551615, not "
       "'1e3'"},
      {{"--simulate", "5", "40"}, "--simulate needs --deck FILE"},
      {{"--seed", "5", "40"}, "--seed needs --deck FILE"},
      {{"--deck", "d", "--simulate"}, "option '--simulate' needs a value"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(parse_exact_args(c.args, r, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace handodds
