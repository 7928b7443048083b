/*
 * Checks read_deck_list() from the outside, with whole lists of each form, single line shapes,
 * headings and refusals. Most tests walk a table of texts with the reading expected for each, and
 * name the case in a trace so that a failure can be found. The whole lists also go through
 * list_description(), which ties the cards read to the deck and group lines written from them.
 * Limits are tried on both sides: a text of exactly kDeckMaxBytes is read, one byte more is
 * refused.
 */
#include "decklist/deck_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "decklist/list_description.h"

namespace handodds {
namespace {

// The same made-up deck of 40 cards, 5 in the extra deck and 7 in the side
// deck, as a deck file of card numbers and as a link. 11110001 comes twice
// at the start and once at the end; 11110005 is in the main deck and the
// side deck.
constexpr char kNumberFile[] =
    "#created by a deck builder\n"
    "#main\n"
    "11110001\n11110001\n11110002\n11110002\n11110002\n11110003\n11110003\n"
    "11110003\n11110004\n11110004\n11110005\n11110006\n11110006\n11110006\n"
    "11110007\n11110007\n11110007\n11110008\n11110008\n11110009\n11110009\n"
    "11110009\n11110010\n11110010\n11110010\n11110011\n11110011\n11110012\n"
    "11110012\n11110012\n11110013\n11110013\n11110013\n11110014\n11110014\n"
    "11110014\n11110015\n11110015\n11110015\n11110001\n"
    "#extra\n"
    "22220001\n22220002\n22220002\n22220003\n22220004\n"
    "!side\n"
    "33330001\n33330001\n33330001\n33330002\n33330002\n11110005\n11110005\n";

// The literals join into one line without breaks, as a link must stand alone in its text. The
// closing `!` leaves an empty piece after the side deck's part.
constexpr char kLink[] =
    "ydke://"
    "cYapAHGGqQByhqkAcoapAHKGqQBzhqkAc4apAHOGqQB0hqkAdIapAHWGqQB2hqkAdoapAHaG"
    "qQB3hqkAd4apAHeGqQB4hqkAeIapAHmGqQB5hqkAeYapAHqGqQB6hqkAeoapAHuGqQB7hqkA"
    "fIapAHyGqQB8hqkAfYapAH2GqQB9hqkAfoapAH6GqQB+hqkAf4apAH+GqQB/hqkAcYapAA=="
    "!4QxTAeIMUwHiDFMB4wxTAeQMUwE=!UZP8AVGT/AFRk/wBUpP8AVKT/AF1hqkAdYapAA==!";

// A text export of 60 cards with set codes, printing marks and a sideboard;
// Ashen Thornback is there in two printings.
constexpr char kTextExport[] =
    "Deck\n"
    "4 Emberleaf Scout (QRT) 101\n"
    "4 Quiet Tidecaller (QRT) 45\n"
    "2 Frost // Flame (VLX) 210\n"
    "2 Ashen Thornback (QRT) 150\n"
    "1 Ashen Thornback (PRQ) 9 *F*\n"
    "3 Kel'tor, Warden of Ash (QRT) 201\n"
    "4 Glimmering Insight (KPW) 61 *F* *E*\n"
    "4 Tidewater Cache (QRT) 260\n"
    "12 Ember Peak (QRT) 271\n"
    "12 Hollow Marsh (QRT) 270\n"
    "4 Cinder Lash (VLX) 118\n"
    "4 Gale Whisper [KPW] 22\n"
    "4 Drowned Archive (QRT) 255\n"
    "\n"
    "Sideboard\n"
    "2 Mirrorglass Ward (QRT) 12\n"
    "3 Ember Sigil (VLX) 130\n"
    "4 Frost // Flame (VLX) 210\n";

// A list of 60 cards by category, each with its count, bare set codes and a
// total at the end.
constexpr char kCategories[] =
    "Cr\xC3\xA9"
    "ature: 12\n"  // Créature
    "4 Mossback Pup TRA 12\n"
    "3 Mossback Hound TRA 13\n"
    "2 Thornfield Matriarch PQX 7\n"
    "3 Dewdrop Wisp TRA 40\n"
    "\n"
    "Trainer: 30\n"
    "4 Keeper's Satchel TRA 180\n"
    "4 Lantern Scholar PQX 92\n"
    "4 Spare Parts TRA 177\n"
    "3 Field Notes TRA 182\n"
    "4 Brass Compass PQX 88\n"
    "4 Tall Grass Path TRA 190\n"
    "3 Hollow Drum TRA 185\n"
    "4 Trail Mix TRA 181\n"
    "\n"
    "Energy: 18\n"
    "18 Verdant Energy TRE 1\n"
    "\n"
    "Total Cards: 60\n";

// A 100-card list: one commander, 99 cards in the deck.
constexpr char kCommanderList[] =
    "Commander\n"
    "1 Vask, the Tide-Singer\n"
    "\n"
    "Deck\n"
    "1 Sun Pebble\n1 Brightwater Sigil\n1 Counter the Tide\n"
    "1 Drift Lantern\n1 Sea Glass Oracle\n1 Kelp Warden\n1 Rising Swell\n"
    "1 Undertow\n1 Harbor Bell\n1 Mistcaller's Reach\n1 Fathom Map\n"
    "1 Salt Wind\n1 Tidal Archive\n1 Coral Spire\n1 Deepwater Chant\n"
    "1 Foam Sprite\n1 Pearl Diver\n1 Brine Elemental\n1 Whirlpool Gate\n"
    "1 Anchor of Ages\n"
    "40 Shallows\n"
    "39 Coastal Ruins\n";

// A forum paste: counts with x, a Japanese name, `4 x`, and a blank line
// before the sideboard.
constexpr char kForumPaste[] =
    "4x Gloomcap Sprite\n"
    "4x Rattling Jackal\n"
    "4 x Night Courier\n"
    "4x \xE9\x9B\xB7\xE3\x81\xAE\xE5\xB7\xAB\xE5\xA5\xB3\n"  // 雷の巫女
    "4x Grave Tithe\n"
    "4x Ashfall Rite\n"
    "4X Bone Lantern\n"
    "4x Gloomcap Sprite\n"
    "28x Black Fen\n"
    "\n"
    "3x Mirrorglass Ward\n"
    "4x Ember Sigil\n"
    "\n"
    "8x Black Fen\n";

// One whole list and what must be read from it. Card counts include copies; `distinct` counts
// entries, so a card on two lines of the main deck adds one.
struct Expected {
  const char* name;
  const char* text;
  DeckListFormat format;
  int32_t main;
  int32_t distinct;  // distinct cards in the main deck
  // Every section with cards besides the main deck must be listed here, since the sum over all
  // sections is checked too.
  std::vector<std::pair<DeckSection, int32_t>> others;
  std::vector<std::pair<std::string, int32_t>> some_cards;  // of the main
  // In the form first_group_lines() gives: three lines, each ended by a line break.
  const char* first_groups;  // the description's first group lines
};

// The description's group lines without their comments, the first three.
std::string first_group_lines(const std::string& description) {
  std::string lines;
  int32_t found = 0;
  size_t at = 0;
  // The line break in the pattern ties the match to the start of a line, so the word inside a
  // comment or a name is not taken. The count is tested first, which ends the search after three.
  while (found < 3 &&
         (at = description.find("\ngroup ", at)) != std::string::npos) {
    // The cut is made at the comment, so every group line must have one: "group c11110001 3  #
    // ..." gives "group c11110001 3" once the spaces before the `#` are gone.
    const size_t end = description.find('#', at + 1);
    std::string line = description.substr(at + 1, end - at - 1);
    while (line.back() == ' ') line.pop_back();
    lines += line + "\n";
    // Going on from the `#` skips the line just taken; the next match is a later line.
    at = end;
    ++found;
  }
  return lines;
}

// Each list is checked at three levels: the totals by section, a few cards by name, and the start
// of the description made from it.
TEST(DeckListTest, ReadsListsOfEveryForm) {
  // The numbers follow from the texts above. The export has 13 main deck lines but 12 cards, as
  // Ashen Thornback's 2 and 1 make 3; Frost // Flame stays at 2 because its other 4 are in the
  // sideboard. The categories add up to 12 + 30 + 18 = 60. The commander list has 20 single cards,
  // 40 Shallows and 39 Coastal Ruins, 99 without the commander. In the forum paste the two
  // Gloomcap lines make 8, and the sideboard holds 3 + 4 + 8 = 15, its second blank line opening
  // nothing new.
  const Expected cases[] = {
      {"number file",
       kNumberFile,
       DeckListFormat::kNumberFile,
       40,
       15,
       {{DeckSection::kExtra, 5}, {DeckSection::kSide, 7}},
       {{"11110001", 3}, {"11110005", 1}, {"11110015", 3}},
       "group c11110001 3\ngroup c11110002 3\ngroup c11110003 3\n"},
      {"link",
       kLink,
       DeckListFormat::kLink,
       40,
       15,
       {{DeckSection::kExtra, 5}, {DeckSection::kSide, 7}},
       {{"11110001", 3}, {"11110005", 1}, {"11110015", 3}},
       "group c11110001 3\ngroup c11110002 3\ngroup c11110003 3\n"},
      {"text export",
       kTextExport,
       DeckListFormat::kText,
       60,
       12,
       {{DeckSection::kSide, 9}},
       {{"Ashen Thornback", 3},
        {"Frost // Flame", 2},
        {"Kel'tor, Warden of Ash", 3},
        {"Glimmering Insight", 4},
        {"Gale Whisper", 4}},
       "group Emberleaf_Scout 4\ngroup Quiet_Tidecaller 4\n"
       "group Frost_Flame 2\n"},
      {"categories",
       kCategories,
       DeckListFormat::kText,
       60,
       13,
       {},
       {{"Thornfield Matriarch", 2}, {"Verdant Energy", 18}},
       "group Mossback_Pup 4\ngroup Mossback_Hound 3\n"
       "group Thornfield_Matriarch 2\n"},
      {"commander",
       kCommanderList,
       DeckListFormat::kText,
       99,
       22,
       {{DeckSection::kCommander, 1}},
       {{"Shallows", 40}, {"Mistcaller's Reach", 1}},
       "group Sun_Pebble 1\ngroup Brightwater_Sigil 1\n"
       "group Counter_the_Tide 1\n"},
      {"forum paste",
       kForumPaste,
       DeckListFormat::kText,
       60,
       8,
       {{DeckSection::kSide, 15}},
       {{"Gloomcap Sprite", 8},
        {"Night Courier", 4},
        {"Bone Lantern", 4},
        {"\xE9\x9B\xB7\xE3\x81\xAE\xE5\xB7\xAB\xE5\xA5\xB3", 4}},
       "group Gloomcap_Sprite 8\ngroup Rattling_Jackal 4\n"
       "group Night_Courier 4\n"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    const DeckListReading reading = read_deck_list(c.text);
    // An ASSERT leaves the whole test, so the cases after a refused list do not run. The code and
    // the line say why it was refused.
    ASSERT_TRUE(reading.ok) << deck_list_problem_code(reading.refusal.problem)
                            << " line " << reading.refusal.line;
    const DeckList& list = reading.list;
    EXPECT_EQ(list.format, c.format);
    EXPECT_EQ(list.cards_in(DeckSection::kMain), c.main);
    int32_t distinct = 0;
    for (const DeckListCard& card : list.cards) {
      // The comparison adds 1 for a main deck entry and 0 for another, whatever its copies.
      distinct += card.section == DeckSection::kMain;
    }
    EXPECT_EQ(distinct, c.distinct);
    int32_t other_cards = 0;
    for (const auto& [section, cards] : c.others) {
      EXPECT_EQ(list.cards_in(section), cards) << deck_section_name(section);
      other_cards += cards;
    }
    // With the listed sections already matched one by one, an equal sum means that the unlisted
    // ones are empty: for the number file, 40 + 5 + 7 = 52.
    EXPECT_EQ(c.main + other_cards, list.cards_in(DeckSection::kMain) +
                                        list.cards_in(DeckSection::kCommander) +
                                        list.cards_in(DeckSection::kCompanion) +
                                        list.cards_in(DeckSection::kExtra) +
                                        list.cards_in(DeckSection::kSide) +
                                        list.cards_in(DeckSection::kMaybe));
    for (const auto& [name, copies] : c.some_cards) {
      // Stays 0 when the card is missing from the main deck, so a lost or misspelt name fails the
      // comparison below.
      int32_t found = 0;
      for (const DeckListCard& card : list.cards) {
        if (card.section == DeckSection::kMain && card.name == name) {
          found = card.copies;
          // A card is marked as given by number in a number file and in a link, and not in a text
          // list.
          EXPECT_EQ(card.numbered, c.format != DeckListFormat::kText);
        }
      }
      EXPECT_EQ(found, copies) << name;
    }
    const std::string description = list_description(list);
    // The line breaks on both sides make this a whole line: "deck 40" would otherwise be found in
    // "deck 400" too.
    EXPECT_NE(description.find("\ndeck " + std::to_string(c.main) + "\n"),
              std::string::npos);
    EXPECT_EQ(first_group_lines(description), c.first_groups);
  }
}

// Two forms of one deck must agree entry by entry, in order as well as in content. The cards'
// lines are left out, since a link gives 0 for each where the file gives real lines.
TEST(DeckListTest, TheFileAndTheLinkOfOneDeckGiveOneDescription) {
  const DeckListReading file = read_deck_list(kNumberFile);
  const DeckListReading link = read_deck_list(kLink);
  ASSERT_TRUE(file.ok && link.ok);
  // The loop indexes both lists by one counter, so equal sizes are required first.
  ASSERT_EQ(file.list.cards.size(), link.list.cards.size());
  for (size_t i = 0; i < file.list.cards.size(); ++i) {
    EXPECT_EQ(file.list.cards[i].name, link.list.cards[i].name);
    EXPECT_EQ(file.list.cards[i].section, link.list.cards[i].section);
    EXPECT_EQ(file.list.cards[i].copies, link.list.cards[i].copies);
  }
  // The description may therefore not depend on the format or on the lines the cards came from.
  EXPECT_EQ(list_description(file.list), list_description(link.list));
}

// Each line's reading alone, the sections and names it gives.
TEST(DeckListTest, ReadsEachShapeOfLine) {
  struct Case {
    const char* text;
    // In the order the cards came first, since the vectors are compared whole.
    std::vector<std::pair<std::string, int32_t>> main;
    // The defaults let a case leave out what it expects to be empty; an omitted side deck or title
    // is still checked.
    std::vector<std::pair<std::string, int32_t>> side = {};
    std::string title = "";
  };
  // Some literals are split after an escape because a hex escape takes in every hex digit that
  // follows: "\x80" and "2" written together would be one escape. In "4 A\r2 B\r\n\r1 C\n" the
  // first \r ends a line, \r\n ends one line and not two, and the next \r makes the blank line
  // that sends C to the sideboard. In the last case A is 1 + 3 = 4 and keeps its place before B.
  const Case cases[] = {
      // Set codes, numbers and marks are dropped; blank space is one space.
      {"2  Sea\tGlass  Oracle  (Q21)  57  *F*\n", {{"Sea Glass Oracle", 2}}},
      {"2 Sea Glass Oracle (q21)\n", {{"Sea Glass Oracle", 2}}},
      {"2 Sea Glass Oracle TR-P 57a\n", {{"Sea Glass Oracle", 2}}},
      // A name's own last words are not a set code.
      {"1 Sector 7\n1 Agent of Ash 12\n",
       {{"Sector 7", 1}, {"Agent of Ash 12", 1}}},
      {"1 Zone XY\n", {{"Zone XY", 1}}},
      // Headings in any case, with or without a colon, a count checked.
      {"MAIN DECK:\n3 A\nside deck\n1 B\n", {{"A", 3}}, {{"B", 1}}},
      {"Main: 3\n3 A\nSideboard: 1\n1 B\n", {{"A", 3}}, {{"B", 1}}},
      {"Side\n1 B\nDeck\n3 A\n", {{"A", 3}}, {{"B", 1}}},
      // With headings, blank lines separate nothing.
      {"Deck\n1 A\n\n1 B\n", {{"A", 1}, {"B", 1}}},
      // Without them, the first blank line after cards starts the sideboard,
      // and later ones separate nothing.
      {"\n1 A\n\n\n1 B\n\n1 C\n", {{"A", 1}}, {{"B", 1}, {"C", 1}}},
      // The deck's name, and an About heading.
      {"About\nName: Storm Tide\n\nDeck\n1 A\n", {{"A", 1}}, {}, "Storm Tide"},
      {"name Ash & Bone\n1 A\n", {{"A", 1}}, {}, "Ash & Bone"},
      // A byte order mark, carriage returns and ideographic spaces.
      {"\xEF\xBB\xBF"
       "4x A\r\n\xE3\x80\x80"
       "2\xE3\x80\x80"
       "B\r\n",
       {{"A", 4}, {"B", 2}}},
      // Lines end at a carriage return alone too.
      {"4 A\r2 B\r\n\r1 C\n", {{"A", 4}, {"B", 2}}, {{"C", 1}}, ""},
      // The same card on several lines is one card.
      {"1 A (S1) 1\n2 B\n3 A (S2) 9 *F*\n", {{"A", 4}, {"B", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DeckListReading reading = read_deck_list(c.text);
    ASSERT_TRUE(reading.ok) << deck_list_problem_code(reading.refusal.problem)
                            << " line " << reading.refusal.line;
    std::vector<std::pair<std::string, int32_t>> main;
    std::vector<std::pair<std::string, int32_t>> side;
    // A card of any section but the main deck lands in `side`, so one put in the wrong section
    // shows up there as a difference.
    for (const DeckListCard& card : reading.list.cards) {
      (card.section == DeckSection::kMain ? main : side)
          .emplace_back(card.name, card.copies);
    }
    EXPECT_EQ(main, c.main);
    EXPECT_EQ(side, c.side);
    EXPECT_EQ(reading.list.title, c.title);
  }
}

TEST(DeckListTest, EachHeadingOpensItsSection) {
  // Several spellings open one section. The loop adds a colon to each, without a count, so no
  // count is checked against the cards.
  const std::pair<const char*, DeckSection> cases[] = {
      {"Deck", DeckSection::kMain},
      {"Main", DeckSection::kMain},
      {"Main Deck", DeckSection::kMain},
      {"Sideboard", DeckSection::kSide},
      {"Side", DeckSection::kSide},
      {"Side Deck", DeckSection::kSide},
      {"Extra", DeckSection::kExtra},
      {"Extra Deck", DeckSection::kExtra},
      {"Commander", DeckSection::kCommander},
      {"Companion", DeckSection::kCompanion},
      {"Maybeboard", DeckSection::kMaybe},
  };
  for (const auto& [heading, section] : cases) {
    SCOPED_TRACE(heading);
    // The card before the heading goes to the main deck, without which a heading such as
    // `Sideboard` would end in kMainEmpty. The two names differ so that they stay two entries even
    // when the heading opens the main deck again.
    const DeckListReading reading =
        read_deck_list("1 Kept\n" + std::string(heading) + ":\n2 Card\n");
    ASSERT_TRUE(reading.ok);
    // Two entries also show that the heading itself was not read as a card; the index below relies
    // on them.
    ASSERT_EQ(reading.list.cards.size(), 2u);
    EXPECT_EQ(reading.list.cards[1].section, section);
  }
}

// A text and the whole refusal it must give, the values in the order a message takes them.
struct Refused {
  // A std::string because some texts are built at run time, one of them longer than kDeckMaxBytes.
  std::string text;
  DeckListProblem problem;
  int32_t line;
  std::vector<std::string> values;
};

TEST(DeckListTest, RefusesWhatIsNoList) {
  // The names of the forms a line should have had, carried as the second value of kNotACard.
  constexpr char kCardForm[] = "card_line";
  constexpr char kNumberForm[] = "number_line";
  // 11 lines of 20 are 220 cards. Each line is within the 200 allowed for one, so only the total
  // can refuse the list.
  const std::string over_200 = [] {
    std::string t;
    for (int i = 0; i < 11; ++i) t += "20 Card" + std::to_string(i) + "\n";
    return t;
  }();
  // One number 201 times is a single entry of 201 copies, which shows that the limit counts copies
  // and not entries.
  const std::string many_numbers = [] {
    std::string t = "#main\n";
    for (int i = 0; i < 201; ++i) t += "12345\n";
    return t;
  }();
  const Refused cases[] = {
      {"4 A\nthe rest of my deck\n",
       DeckListProblem::kNotACard,
       2,
       {"the rest of my deck", kCardForm}},
      {"4 A\n4x\n", DeckListProblem::kNotACard, 2, {"4x", kCardForm}},
      {"4 Bad\x01Name\n",
       DeckListProblem::kNotACard,
       1,
       {"4 Bad\\x01Name", kCardForm}},
      {"4 Bad\xE2\x80\xAEName\n",
       DeckListProblem::kNotACard,
       1,
       {"4 Bad\\u{202E}Name", kCardForm}},
      {"0 A\n", DeckListProblem::kCountOutOfRange, 1, {"0", "1", "200"}},
      {"3 A\n201x B\n",
       DeckListProblem::kCountOutOfRange,
       2,
       {"201", "1", "200"}},
      {"99999999999 A\n",
       DeckListProblem::kCountOutOfRange,
       1,
       {"99999999999", "1", "200"}},
      {over_200, DeckListProblem::kMainTooLarge, 0, {"220", "200"}},
      {many_numbers, DeckListProblem::kMainTooLarge, 0, {"201", "200"}},
      {"", DeckListProblem::kMainEmpty, 0, {}},
      {"Sideboard\n2 A\n", DeckListProblem::kMainEmpty, 0, {}},
      {"#main\n#extra\n123\n", DeckListProblem::kMainEmpty, 0, {}},
      {"Trainer: 3\n2 A\nEnergy: 1\n1 B\n",
       DeckListProblem::kCountMismatch,
       1,
       {"Trainer", "3", "2"}},
      {"2 A\n1 B\nTotal Cards: 4\n",
       DeckListProblem::kCountMismatch,
       3,
       {"Total Cards", "4", "3"}},
      {"Sideboard: 2\n1 B\nDeck\n1 A\n",
       DeckListProblem::kCountMismatch,
       1,
       {"Sideboard", "2", "1"}},
      {"#main\n123\n12x\n",
       DeckListProblem::kNotACard,
       3,
       {"12x", kNumberForm}},
      {"#main\n4294967296\n",
       DeckListProblem::kNotACard,
       2,
       {"4294967296", kNumberForm}},
      {"ydke://AAAAAA==!", DeckListProblem::kLinkParts, 0, {"2"}},
      {"ydke://!!!!", DeckListProblem::kLinkParts, 0, {"5"}},
      {"ydke://AAAA*AAA!!!",
       DeckListProblem::kLinkNotBase64,
       0,
       {"main", "*", "5"}},
      {"ydke://AAAAAA==!A!!", DeckListProblem::kLinkEndsShort, 0, {"extra"}},
      {"ydke://AAAAAA==!!AAA=!",
       DeckListProblem::kLinkPartNotWhole,
       0,
       {"side", "2"}},
      {"ydke://AAAAAA==!!!\nmore\n",
       DeckListProblem::kNotACard,
       2,
       {"more", "link_alone"}},
      {"ydke://!!!", DeckListProblem::kMainEmpty, 0, {}},
      {"4 A\n4 \xC3\n", DeckListProblem::kNotUtf8, 2, {"3"}},
      {"4 A\r\r\n4 \xC3\n", DeckListProblem::kNotUtf8, 3, {"3"}},
      {"4 A\r1\n", DeckListProblem::kNotACard, 2, {"1", kCardForm}},
      {std::string(kDeckMaxBytes + 1, '\n'),
       DeckListProblem::kTooLong,
       0,
       {"65536"}},
  };
  for (const Refused& c : cases) {
    // Cut to 60 bytes, or the oversized text would fill the output.
    SCOPED_TRACE(c.text.substr(0, 60));
    const DeckListReading reading = read_deck_list(c.text);
    ASSERT_FALSE(reading.ok);
    // The std::string on one side makes this compare characters and not pointers, and a failure
    // prints the two codes.
    EXPECT_EQ(deck_list_problem_code(reading.refusal.problem),
              std::string(deck_list_problem_code(c.problem)));
    EXPECT_EQ(reading.refusal.line, c.line);
    EXPECT_EQ(reading.refusal.values, c.values);
    // Holds even where cards came before the refusal, as in "4 A\n4x\n", because finish() replaces
    // the list.
    EXPECT_TRUE(reading.list.cards.empty());
  }
}

// The bound itself is allowed: the text is filled with line breaks up to exactly kDeckMaxBytes.
// Those blank lines add no card and no refusal, so the 4 copies of A are all there is.
TEST(DeckListTest, AcceptsTheLongestList) {
  std::string text = "4 A\n";
  text.resize(kDeckMaxBytes, '\n');
  const DeckListReading reading = read_deck_list(text);
  ASSERT_TRUE(reading.ok);
  EXPECT_EQ(reading.list.cards_in(DeckSection::kMain), 4);
}

}  // namespace
}  // namespace handodds
