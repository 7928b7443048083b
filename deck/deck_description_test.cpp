/*
 * Feeds small deck texts to the reader and checks either the description it builds or the exact
 * refusal it returns: the problem, the line and the values. Accepted texts are checked field by
 * field, with names already resolved to indexes into the lists of groups, draws and roles.
 * Refusals run through one table of cases and a single loop. The helpers echo_text,
 * description_lines and name_allowed, and the functions turn_cards, bottom_order and
 * console_question, are also called directly. No state is shared between the tests, so they can
 * run in any order.
 */
#include "deck/deck_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/deck_text.h"

namespace handodds {
namespace {

// The input mixes the layouts a reader may meet: a leading byte order mark, CRLF and LF endings, a
// comment after a value, a blank line, a tab as separator and a last line with no line ending. The
// ideographic space literal is closed before the 6 because a hex escape takes in every hex digit
// that follows it, so \x80 and 6 would otherwise merge into one escape.
TEST(DeckDescriptionTest, ReadsEveryLineAsWritten) {
  const DeckReading reading = read_deck_description(
      "\xEF\xBB\xBF# a deck\r\n"
      "deck 40   # cards\r\n"
      "\n"
      "hand\t5\n"
      "group \xE5\x88\x9D\xE5\x8B\x95 9\n"  // 初動
      "group extender-2\xE3\x80\x80"
      "6\n"  // an ideographic space
      "draw refill 2 2 each\n"
      "draw dig 1 3 always each\n"
      "want \xE5\x88\x9D\xE5\x8B\x95>=1 extender-2<=2 extender-2=1\n"
      "want \xE5\x88\x9D\xE5\x8B\x95>=2");
  // ASSERT leaves the test at once, so a refused text reports its code here and the indexing below
  // never runs on empty lists.
  ASSERT_TRUE(reading.ok) << deck_problem_code(reading.refusal.problem);
  const DeckDescription& d = reading.description;
  EXPECT_EQ(d.deck, 40);
  EXPECT_EQ(d.hand, 5);
  ASSERT_EQ(d.groups.size(), 2u);
  EXPECT_EQ(d.groups[0].name, "\xE5\x88\x9D\xE5\x8B\x95");
  EXPECT_EQ(d.groups[1].name, "extender-2");
  EXPECT_EQ(d.groups[1].copies, 6);
  ASSERT_EQ(d.draws.size(), 2u);
  // `always` and `each` are separate flags: refill has only `each`, while dig has both.
  EXPECT_FALSE(d.draws[0].always);
  EXPECT_TRUE(d.draws[0].each);
  EXPECT_TRUE(d.draws[1].always);
  EXPECT_TRUE(d.draws[1].each);
  EXPECT_EQ(d.draws[1].draws, 3);
  ASSERT_EQ(d.wants.size(), 2u);
  ASSERT_EQ(d.wants[0].conditions.size(), 3u);
  // The index follows the order of the group lines, so extender-2, the second group, is 1. The
  // same name may stand in one want line twice, giving two conditions that must both hold.
  EXPECT_EQ(d.wants[0].conditions[1].index, 1);
  EXPECT_EQ(d.wants[0].conditions[1].relation, DeckRelation::kAtMost);
  EXPECT_EQ(d.wants[0].conditions[2].relation, DeckRelation::kExactly);
  EXPECT_EQ(d.wants[0].conditions[2].count, 1);
  // The text keeps the conditions as typed, without the word `want`.
  EXPECT_EQ(d.wants[0].text,
            "\xE5\x88\x9D\xE5\x8B\x95>=1 extender-2<=2 extender-2=1");
}

// The want line comes first and the deck line last, so names and totals have to be settled after
// the whole text is read. The deck of 6 is the smallest that fits the default hand: the same hand
// against a deck of 5 is refused in the table below. A group of 0 copies is accepted too.
TEST(DeckDescriptionTest, TheHandIsSixWhenNotGiven) {
  const DeckReading reading =
      read_deck_description("want a>=1\ngroup a 0\ndeck 6\n");
  ASSERT_TRUE(reading.ok);
  EXPECT_EQ(reading.description.hand, 6);
}

// One text uses the turn, prize, mulligan, search, role, keep and bottom lines together, so that
// their references to each other are resolved in a single reading.
TEST(DeckDescriptionTest, ReadsTheGrownOpening) {
  const DeckReading reading = read_deck_description(
      "want mana>=3 twodrop>=1\n"  // names used before their lines
      "want key>=1 key@prize=0 tutor<=1\n"
      "deck 60\nhand 7\nturn 3 draw\nmulligan london 5 free\nprize 6\n"
      "group land 24\ngroup fetch 4\ngroup twodrop 8\ngroup key 1\n"
      "role mana land fetch gather\n"
      "search tutor 2 key\n"
      "draw cantrip 4 1 each\n"
      "search gather 4 land 2 always\n"
      "keep mana>=2 mana<=5\n"
      "bottom land other twodrop\n");
  ASSERT_TRUE(reading.ok) << deck_problem_code(reading.refusal.problem) << " "
                          << reading.refusal.line;
  const DeckDescription& d = reading.description;
  EXPECT_EQ(d.turn, 3);
  EXPECT_TRUE(d.on_the_draw);
  // On the draw a card is dealt at the start of turns 1, 2 and 3, which makes 3; on the play turn
  // 1 deals none and the result would be 2.
  EXPECT_EQ(turn_cards(d), 3);
  EXPECT_EQ(d.prizes, 6);
  EXPECT_EQ(d.mulligan, DeckMulligan::kLondon);
  EXPECT_EQ(d.smallest, 5);
  EXPECT_TRUE(d.free);
  ASSERT_EQ(d.draws.size(), 3u);
  // Search and draw cards share one list in line order: tutor is 0, cantrip 1 and gather 2. The
  // target indexes the groups instead, where land is 0, fetch 1, twodrop 2 and key 3.
  EXPECT_EQ(d.draws[0].target, 3);
  // The tutor line gives no number after its target, so it takes one card.
  EXPECT_EQ(d.draws[0].draws, 1);
  EXPECT_FALSE(d.draws[1].search());
  // Group 0 is a valid target, which is why a draw card is marked with -1 and search() tests for
  // zero or more.
  EXPECT_EQ(d.draws[2].target, 0);
  EXPECT_EQ(d.draws[2].draws, 2);
  EXPECT_TRUE(d.draws[2].always);
  ASSERT_EQ(d.roles.size(), 1u);
  // Groups and cards are numbered separately, so the item has to be compared along with the index:
  // gather is card 2, while group 2 is twodrop.
  const std::vector<DeckRef> members = {
      {DeckItem::kGroup, 0}, {DeckItem::kGroup, 1}, {DeckItem::kCard, 2}};
  EXPECT_EQ(d.roles[0].members, members);
  ASSERT_EQ(d.wants.size(), 2u);
  const DeckCondition& mana = d.wants[0].conditions[0];
  EXPECT_EQ(mana.item, DeckItem::kRole);
  const DeckCondition& prized = d.wants[1].conditions[1];
  EXPECT_EQ(prized.item, DeckItem::kGroup);
  EXPECT_EQ(prized.index, 3);
  EXPECT_TRUE(prized.prized);
  EXPECT_EQ(prized.relation, DeckRelation::kExactly);
  EXPECT_EQ(d.wants[1].conditions[2].item, DeckItem::kCard);
  // This keep line is needed for the text to be accepted. Without one the want lines serve as the
  // keep rule, and `key@prize=0` cannot be judged there, which is refused as kPrizedWantAsKeep.
  ASSERT_EQ(d.keeps.size(), 1u);
  EXPECT_EQ(d.keeps[0].text, "mana>=2 mana<=5");
  // The bottom line's kinds, then every other kind, last line first.
  const std::vector<DeckRef> order = {
      {DeckItem::kGroup, 0}, {DeckItem::kOther, 0}, {DeckItem::kGroup, 2},
      {DeckItem::kCard, 2},  {DeckItem::kCard, 1},  {DeckItem::kCard, 0},
      {DeckItem::kGroup, 3}, {DeckItem::kGroup, 1}};
  EXPECT_EQ(bottom_order(d), order);
}

// Covers the low end of turn_cards, since turn 1 on the play deals nothing, and a mulligan with no
// keep line, where keeps stays empty to mean the want lines.
TEST(DeckDescriptionTest, TurnsAndRedraw) {
  const DeckReading play = read_deck_description(
      "deck 40\ngroup a 3\nturn 1 play\nmulligan redraw\nwant a>=1\n");
  ASSERT_TRUE(play.ok);
  EXPECT_EQ(turn_cards(play.description), 0);
  EXPECT_EQ(play.description.mulligan, DeckMulligan::kRedraw);
  EXPECT_TRUE(play.description.keeps.empty());
  // Other cards go to the bottom first when the line does not name them.
  const DeckReading london = read_deck_description(
      "deck 40\ngroup a 3\ngroup b 3\nmulligan london 4\nbottom b\n"
      "want a>=1\n");
  ASSERT_TRUE(london.ok);
  // The bottom line names only b, group 1; the other cards follow, and group a, left unnamed,
  // comes last.
  const std::vector<DeckRef> order = {
      {DeckItem::kGroup, 1}, {DeckItem::kOther, 0}, {DeckItem::kGroup, 0}};
  EXPECT_EQ(bottom_order(london.description), order);
}

// One text that must be refused, with the whole refusal expected for it. A line of 0 means the
// refusal concerns the description as a whole.
struct Refused {
  std::string text;
  DeckProblem problem;
  int32_t line;
  std::vector<std::string> values;
};

// Many texts are incomplete on purpose, lacking a want line for example, yet the fault on a line
// is expected rather than kNoWant. Likewise the second `bottom a` is refused as repeated though no
// group a exists. Moving a check earlier or later in the reader can therefore change which refusal
// these cases see.
TEST(DeckDescriptionTest, RefusesWhatBreaksARule) {
  const std::string many_groups = [] {
    std::string t = "deck 200\n";
    for (int i = 0; i < 201; ++i) t += "group g" + std::to_string(i) + " 0\n";
    return t + "want g0>=1\n";
  }();
  const std::string many_wants = [] {
    std::string t = "deck 9\ngroup a 1\n";
    for (int i = 0; i < 17; ++i) t += "want a>=1\n";
    return t;
  }();
  const std::string many_conditions = [] {
    std::string t = "deck 9\ngroup a 1\nwant";
    for (int i = 0; i < 17; ++i) t += " a>=1";
    return t;
  }();
  const Refused cases[] = {
      {std::string(kDeckMaxBytes + 1, ' '),
       DeckProblem::kTooLong,
       0,
       {"65536"}},
      {"deck 40\ngroup a\xFF 3\n", DeckProblem::kNotUtf8, 2, {"8"}},
      {"deck 40\ngroup \xC0\xAF 3\n", DeckProblem::kNotUtf8, 2, {"7"}},
      {"deck 40\ngroup \xED\xA0\x80 3\n", DeckProblem::kNotUtf8, 2, {"7"}},
      {"", DeckProblem::kEmpty, 0, {}},
      {"  # only a comment\n\n\t\n", DeckProblem::kEmpty, 0, {}},
      {"deck 40\ncards 3\n", DeckProblem::kUnknownWord, 2, {"cards"}},
      {"deck 40\nDeck 3\n", DeckProblem::kUnknownWord, 2, {"Deck"}},
      {"deck 40\ndraw x 1 2 twice\n", DeckProblem::kUnknownWord, 2, {"twice"}},
      {"deck 40\ndraw x 1 2 each each\n",
       DeckProblem::kUnknownWord,
       2,
       {"each"}},
      {"deck 40\n\x01wh\x7Fo\xC2\x85 1\n",
       DeckProblem::kUnknownWord,
       2,
       {"\\x01wh\\x7Fo\\u{0085}"}},
      {"deck\n", DeckProblem::kMissingValue, 1, {"deck", "deck N"}},
      {"deck 9\ngroup a\n",
       DeckProblem::kMissingValue,
       2,
       {"group", "group NAME COPIES"}},
      {"deck 9\nwant\n",
       DeckProblem::kMissingValue,
       2,
       {"want", "want NAME>=A ..."}},
      {"deck 40 cards\n", DeckProblem::kExtraWord, 1, {"cards"}},
      {"deck forty\n", DeckProblem::kNotANumber, 1, {"deck", "forty"}},
      {"deck -4\n", DeckProblem::kNotANumber, 1, {"deck", "-4"}},
      {"deck 40\ngroup a 3.5\n",
       DeckProblem::kNotANumber,
       2,
       {"copies", "3.5"}},
      {"deck 0\n", DeckProblem::kOutOfRange, 1, {"deck", "0", "1", "200"}},
      {"deck 99999999999999999999\n",
       DeckProblem::kOutOfRange,
       1,
       {"deck", "99999999999999999999", "1", "200"}},
      {"deck 40\nhand 21\n",
       DeckProblem::kOutOfRange,
       2,
       {"hand", "21", "1", "20"}},
      {"deck 40\ndraw x 1 11\n",
       DeckProblem::kOutOfRange,
       2,
       {"draws", "11", "1", "10"}},
      {"deck 40\ndraw x 1 0\n",
       DeckProblem::kOutOfRange,
       2,
       {"draws", "0", "1", "10"}},
      {"deck 40\ngroup a 1\nwant a>=201\n",
       DeckProblem::kOutOfRange,
       3,
       {"count", "201", "0", "200"}},
      {"deck 40\nhand 5\ndeck 30\n",
       DeckProblem::kRepeatedLine,
       3,
       {"deck", "1"}},
      {"deck 40\nhand 5\nhand 5\n",
       DeckProblem::kRepeatedLine,
       3,
       {"hand", "2"}},
      {"deck 40\ngroup 123 3\n", DeckProblem::kBadName, 2, {"123"}},
      {"deck 40\ngroup a.b 3\n", DeckProblem::kBadName, 2, {"a.b"}},
      {"deck 40\ngroup \xE3\x80\x81x 3\n",
       DeckProblem::kBadName,
       2,
       {"\xE3\x80\x81x"}},  // 、 is punctuation
      {"deck 40\ngroup abcdefghijklmnopqrstu 3\n",
       DeckProblem::kBadName,
       2,
       {"abcdefghijklmnopqrstu"}},
      {"deck 40\ngroup a 3\ndraw a 1 1\n",
       DeckProblem::kNameUsedTwice,
       3,
       {"a", "2"}},
      {many_groups, DeckProblem::kTooMany, 202, {"groups", "200"}},
      {"deck 40\ndraw a 1 1\ndraw b 1 1\ndraw c 1 1\ndraw d 1 1\n"
       "search e 1 a\ndraw f 1 1\ndraw g 1 1\ndraw h 1 1\ndraw i 1 1\n",
       DeckProblem::kTooMany,
       10,
       {"draw_kinds", "8"}},
      {many_wants, DeckProblem::kTooMany, 19, {"wants", "16"}},
      {many_conditions, DeckProblem::kTooMany, 3, {"conditions", "16"}},
      {"deck 10\ngroup a 6\ndraw x 4 1\ngroup b 1\nwant a>=1\n",
       DeckProblem::kCopiesOverDeck,
       4,
       {"11", "10"}},
      {"deck 10\nhand 11\ngroup a 1\nwant a>=1\n",
       DeckProblem::kHandOverDeck,
       2,
       {"11", "10"}},
      {"deck 5\ngroup a 1\nwant a>=1\n",
       DeckProblem::kHandOverDeck,
       1,
       {"6", "5"}},
      {"deck 9\ngroup a 1\nwant a>1\n",
       DeckProblem::kMalformedCondition,
       3,
       {"a>1"}},
      {"deck 9\ngroup a 1\nwant a=>1\n",
       DeckProblem::kMalformedCondition,
       3,
       {"a=>1"}},
      {"deck 9\ngroup a 1\nwant >=1\n",
       DeckProblem::kMalformedCondition,
       3,
       {">=1"}},
      {"deck 9\ngroup a 1\nwant a>=\n",
       DeckProblem::kMalformedCondition,
       3,
       {"a>="}},
      {"deck 9\ngroup a 1\nwant a\n",
       DeckProblem::kMalformedCondition,
       3,
       {"a"}},
      {"deck 9\ngroup a 1\nwant a>=-1\n",
       DeckProblem::kMalformedCondition,
       3,
       {"a>=-1"}},
      {"deck 9\ngroup a 1\nwant b>=1\n", DeckProblem::kNotAGroup, 3, {"b"}},
      {"deck 9\ngroup a 1\nwant a@prize>=1 b@prize=0\nprize 1\n",
       DeckProblem::kNotAGroup,
       3,
       {"b"}},
      {"deck 9\ngroup a 1\nrole r a b\nwant r>=1\n",
       DeckProblem::kUnknownMember,
       3,
       {"b"}},
      {"deck 9\ngroup a 1\nrole r a\nrole s r\nwant s>=1\n",
       DeckProblem::kRoleInRole,
       4,
       {"r"}},
      {"deck 9\ngroup a 1\nrole r a a\nwant r>=1\n",
       DeckProblem::kRepeatedMember,
       3,
       {"a"}},
      {"deck 9\ngroup a 1\nrole r\n",
       DeckProblem::kMissingValue,
       3,
       {"role", "role NAME MEMBER ..."}},
      {"deck 9\ngroup a 1\nrole r a a a a a a a a a a a a a a a a a\n",
       DeckProblem::kTooMany,
       3,
       {"members", "16"}},
      {"deck 9\ngroup a 1\ndraw x 1 1\nsearch s 1 x\nwant a>=1\n",
       DeckProblem::kSearchNotGroup,
       4,
       {"x"}},
      {"deck 9\ngroup a 1\nsearch s 1 nothing\nwant a>=1\n",
       DeckProblem::kSearchNotGroup,
       3,
       {"nothing"}},
      {"deck 9\ngroup a 1\nsearch s 1 a 11\nwant a>=1\n",
       DeckProblem::kOutOfRange,
       3,
       {"taken", "11", "1", "10"}},
      {"deck 9\ngroup a 1\nsearch s 1 a 2 each always each\n",
       DeckProblem::kExtraWord,
       3,
       {"each"}},
      {"deck 9\ngroup a 1\nsearch s 1 a twice\n",
       DeckProblem::kNotANumber,
       3,
       {"taken", "twice"}},
      {"deck 9\ngroup a 1\nwant a@prize>=1\n",
       DeckProblem::kPrizeWithoutPrize,
       3,
       {"a@prize>=1"}},
      {"deck 9\ngroup a 1\nturn 21 draw\n",
       DeckProblem::kOutOfRange,
       3,
       {"turn", "21", "1", "20"}},
      {"deck 9\ngroup a 1\nturn 0 draw\n",
       DeckProblem::kOutOfRange,
       3,
       {"turn", "0", "1", "20"}},
      {"deck 9\nturn 2 first\n", DeckProblem::kUnknownWord, 2, {"first"}},
      {"deck 9\nturn 2\n",
       DeckProblem::kMissingValue,
       2,
       {"turn", "turn T play|draw"}},
      {"deck 9\nturn 2 play\nturn 3 draw\n",
       DeckProblem::kRepeatedLine,
       3,
       {"turn", "2"}},
      {"deck 9\nprize 2\nprize 3\n",
       DeckProblem::kRepeatedLine,
       3,
       {"prize", "2"}},
      {"deck 9\nprize 11\n",
       DeckProblem::kOutOfRange,
       2,
       {"prizes", "11", "1", "10"}},
      {"deck 9\nmulligan redraw\nmulligan redraw\n",
       DeckProblem::kRepeatedLine,
       3,
       {"mulligan", "2"}},
      {"deck 9\nmulligan london 3\nbottom a\nbottom a\n",
       DeckProblem::kRepeatedLine,
       4,
       {"bottom", "3"}},
      {"deck 9\ngroup a 1\nrole a a\n",
       DeckProblem::kNameUsedTwice,
       3,
       {"a", "2"}},
      {"deck 9\ngroup other 1\n", DeckProblem::kBadName, 2, {"other"}},
      {"deck 9\nmulligan redraw free\n",
       DeckProblem::kNeedsLondon,
       2,
       {"free"}},
      {"deck 9\nmulligan london 3 kind\n",
       DeckProblem::kUnknownWord,
       2,
       {"kind"}},
      {"deck 9\nmulligan sometimes\n",
       DeckProblem::kUnknownWord,
       2,
       {"sometimes"}},
      {"deck 9\nhand 5\ngroup a 1\nmulligan london 6\nwant a>=1\n",
       DeckProblem::kOutOfRange,
       4,
       {"smallest", "6", "1", "5"}},
      {"deck 9\ngroup a 1\nmulligan redraw\nbottom a\nwant a>=1\n",
       DeckProblem::kNeedsLondon,
       4,
       {"bottom"}},
      {"deck 9\ngroup a 1\nkeep a>=1\nwant a>=1\n",
       DeckProblem::kKeepWithoutMulligan,
       3,
       {}},
      {"deck 9\ngroup a 1\nprize 1\nmulligan redraw\nkeep a@prize=0\n",
       DeckProblem::kPrizeInKeep,
       5,
       {"a@prize=0"}},
      {"deck 9\ngroup a 1\nprize 1\nmulligan redraw\nwant a>=1\n"
       "want a@prize=0\n",
       DeckProblem::kPrizedWantAsKeep,
       6,
       {"a@prize=0"}},
      {"deck 9\ngroup a 1\nrole r a\nmulligan london 2\nbottom r\n"
       "want a>=1\n",
       DeckProblem::kRoleInBottom,
       5,
       {"r"}},
      {"deck 9\ngroup a 1\nmulligan london 2\nbottom a b\nwant a>=1\n",
       DeckProblem::kUnknownMember,
       4,
       {"b"}},
      {"deck 9\ngroup a 1\nmulligan london 2\nbottom a other a\nwant a>=1\n",
       DeckProblem::kRepeatedMember,
       4,
       {"a"}},
      {"group a 1\nwant a>=1\n", DeckProblem::kNoDeck, 0, {}},
      {"deck 9\ngroup a 1\n", DeckProblem::kNoWant, 0, {}},
  };
  for (const Refused& c : cases) {
    // Names the failing case in the output. The cut matters for the first text, which is over 64
    // KiB of spaces.
    SCOPED_TRACE(c.text.substr(0, 80));
    const DeckReading reading = read_deck_description(c.text);
    // A text wrongly accepted ends the whole test here, so the cases after it are not tried.
    ASSERT_FALSE(reading.ok);
    // Comparing the codes as strings makes a failure print readable words instead of enum numbers.
    EXPECT_STREQ(deck_problem_code(reading.refusal.problem),
                 deck_problem_code(c.problem));
    EXPECT_EQ(reading.refusal.line, c.line);
    EXPECT_EQ(reading.refusal.values, c.values);
  }
}

TEST(DeckDescriptionTest, EchoedTextIsEscapedAndCut) {
  EXPECT_EQ(echo_text("a\tb\nc\rd\x1B"), "a\\x09b\\x0Ac\\x0Dd\\x1B");
  EXPECT_EQ(echo_text("\xE2\x80\xAE"
                      "x\u2060"),
            "\\u{202E}x\\u{2060}");
  // The limit of 40 does not count the dots: 45 characters give 40 and then three dots, 43 in all.
  EXPECT_EQ(echo_text(std::string(45, 'x')), std::string(40, 'x') + "...");
}

// Checks the split into lines and words that line numbers in refusals rest on. CR followed by LF
// is one ending, but LF followed by CR is two, so `b\n\rc` has an empty line between b and c. A
// text that ends with a line ending yields one more, empty line.
TEST(DeckDescriptionTest, LinesEndAtALineFeedACarriageReturnOrBoth) {
  using Lines = std::vector<std::vector<std::string>>;
  struct Case {
    std::string text;
    // Each inner list holds the words of one line; comments are gone and blank lines remain as
    // empty lists, which keeps the numbering true.
    Lines lines;
  } const cases[] = {
      {"a\nb", {{"a"}, {"b"}}},
      {"a\r\nb", {{"a"}, {"b"}}},
      {"a\rb", {{"a"}, {"b"}}},
      {"a # note\rgroup b 30\n", {{"a"}, {"group", "b", "30"}, {}}},
      {"a\r\r\nb\n\rc", {{"a"}, {}, {"b"}, {}, {"c"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(description_lines(c.text), c.lines) << c.text;
  }
  // The line of a byte that is not UTF-8 is counted the same way.
  const DeckReading reading = read_deck_description("deck 9\r# x\rgroup \xFF");
  ASSERT_FALSE(reading.ok);
  EXPECT_EQ(reading.refusal.line, 3);
  // A comment ended by a lone carriage return does not hide the next line.
  const DeckReading shown =
      read_deck_description("deck 40 # the deck\rgroup b 30\rwant b>=1\r");
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.description.groups.size(), 1u);
}

TEST(DeckDescriptionTest, NamesOfAnyScript) {
  const std::string longest(kDeckMaxNameLength, 'a');
  // One letter and 19 combining marks make 20 code points, though they show as a single letter and
  // take 39 bytes. The name is allowed, and refused with one mark more, so the limit counts code
  // points.
  const std::string longest_marked = [] {
    std::string t = "e";
    for (int i = 1; i < kDeckMaxNameLength; ++i) t += "\u0301";
    return t;
  }();
  // Digits may stand anywhere in a name, even first, as long as something other than a number is
  // there: `1a` and `x٣` pass, while `12` and `Ⅻ` alone are refused below.
  for (const std::string& name : std::vector<std::string>{
           "a",         "_",      "-",      "a1",     "1a",
           "-1",        "初動",   "ルモテ", "ー",     "々",
           "été",        // precomposed
           "e\u0301te",  // a letter and its combining mark
           "дa",        "Ελλάδα", "한국어", "क्षत्रिय", "ท้าว",
           "Ａ１",      "x٣",     "Ⅻa",     longest,  longest_marked}) {
    EXPECT_TRUE(name_allowed(name)) << name;
  }
  // Characters with a meaning in the text form, such as #, > and =, would make a line ambiguous.
  // An invisible character would let two names look alike and still differ. A combining mark
  // passes after a letter above, but the names here that begin with one, or put it after an
  // underscore, are refused.
  for (const std::string& name : std::vector<std::string>{
           "", "12", "١٢", "１２", "Ⅻ", longest + "a",
           longest_marked + "\u0301", "a b", "a#", "a>", "a=", "a,b", "a.b",
           "\u00A0", "\u0301a", "1\u20E3", "_\u0301", "\U0001F600", "a\u00A9",
           "\uE000",
           // Invisible: zero width space, word joiner, byte order mark,
           // soft hyphen, direction marks, the grapheme joiner, the fillers,
           // format marks, a variation selector, a tag, a control.
           "a\u200B", "a\u2060", "a\uFEFF", "a\u00AD", "a\u200E", "a\u061C",
           "starter\u034F", "\u3164", "a\uFFA0", "\u115Fa", "a\u180E",
           "a\U0001D173", "\u0600a", "a\uFE0F", "a\U000E0001", "a\x7F"}) {
    EXPECT_FALSE(name_allowed(name)) << name;
  }
}

TEST(DeckDescriptionTest, TheConsoleQuestion) {
  const DeckDescription d = console_question(40, 3);
  EXPECT_EQ(d.deck, 40);
  EXPECT_EQ(d.hand, 6);
  ASSERT_EQ(d.groups.size(), 1u);
  EXPECT_EQ(d.groups[0].copies, 3);
  ASSERT_EQ(d.draws.size(), 1u);
  EXPECT_EQ(d.draws[0].draws, 3);
  // Forty targets fill the deck of 40, leaving no room for the extra draw card.
  EXPECT_TRUE(console_question(40, 40).draws.empty());
  // More targets than cards is not an error: the 100 copies are cut to the deck's 40.
  EXPECT_EQ(console_question(40, 100).groups[0].copies, 40);
}

}  // namespace
}  // namespace handodds
