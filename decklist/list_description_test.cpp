/*
 * Checks the names made for cards, the exact text of one description, and that descriptions read
 * back as the decks they came from. The last check uncomments the example lines as a player would
 * and passes the result to read_deck_description, so writer and reader are held to the same
 * format. The two helpers work in order: with_role_too looks for the want line that with_want has
 * uncommented.
 */
#include "decklist/list_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "deck/deck_description.h"
#include "deck/deck_text.h"

namespace handodds {
namespace {

TEST(ListDescriptionTest, MakesAGroupNameOfEachCard) {
  struct Case {
    const char* card;
    const char* name;
  };
  // In order, into one set of names taken.
  const Case cases[] = {
      {"Frost // Flame", "Frost_Flame"},
      {"Kel'tor, Warden of Ash", "Kel_tor_Warden_of_As"},
      {"Kel'tor, Warden of Ashes", "Kel_tor_Warden_of_2"},
      {"Kel'tor, Warden of Ashen", "Kel_tor_Warden_of_3"},
      {"-Half-Elf Ranger!", "Half_Elf_Ranger"},
      {"Half Elf Ranger", "Half_Elf_Ranger_2"},
      {"\xE9\x9B\xB7\xE3\x81\xAE\xE5\xB7\xAB\xE5\xA5\xB3",  // 雷の巫女
       "\xE9\x9B\xB7\xE3\x81\xAE\xE5\xB7\xAB\xE5\xA5\xB3"},
      {"e\xCC\x81"
       "clair \xC3\x89toile",  // éclair Étoile, é decomposed
       "e\xCC\x81"
       "clair_\xC3\x89toile"},
      {"\xE3\x80\x8C\xE5\x89\xA3\xE3\x80\x8D",  // 「剣」
       "\xE5\x89\xA3"},
      {"1996", "c1996"},
      {"\xD9\xA3\xD9\xA4", "c\xD9\xA3\xD9\xA4"},  // Arabic-Indic 34
      {"x \xCC\x81y", "x_y"},  // a combining mark after no letter

      {"c14558127", "c14558127"},
      {"c14558127", "c14558127_2"},
      {"???", "card"},
      {"!!!", "card_2"},
      {"other", "other_2"},
      {"Other", "Other"},
      {"12345678901234567890123", "c1234567890123456789"},
  };
  std::set<std::string> taken;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const std::string name = made_group_name(c.card, taken);
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(name_allowed(name));
  }
  // One entry for each case shows that the names are all distinct and that each was recorded.
  EXPECT_EQ(taken.size(), std::size(cases));
}

// The sideboard copies of `Frost // Flame` stay out of the main deck's 3, so the deck is 3 + 1 +
// 36 = 40. The longest group line has 28 columns, which puts the comments after column 30.
TEST(ListDescriptionTest, WritesTheWholeDescription) {
  const DeckListReading reading = read_deck_list(
      "Name Tide Deck\n"
      "Deck\n"
      "3 Frost // Flame (VLX) 210\n"
      "1 Kel'tor, Warden of Ash\n"
      "36 Shallows\n"
      "Sideboard\n"
      "2 Frost // Flame\n"
      "Commander\n"
      "1 Vask\n");
  ASSERT_TRUE(reading.ok);
  EXPECT_EQ(list_description(reading.list),
            "# Name: Tide Deck\n"
            "# A deck list read by handodds-exact --list: the 40 cards of its "
            "main deck,\n"
            "# a group for each card. The other sections' cards are listed at "
            "the end;\n"
            "# they are never dealt.\n"
            "deck 40\n"
            "hand 6  # the default; write your game's opening hand here\n"
            "group Frost_Flame 3           # Frost // Flame, main deck\n"
            "group Kel_tor_Warden_of_As 1  # Kel'tor, Warden of Ash, main "
            "deck\n"
            "group Shallows 36             # Shallows, main deck\n"
            "#\n"
            "# Not dealt:\n"
            "# 2 Frost // Flame, sideboard\n"
            "# 1 Vask, commander\n"
            "#\n"
            "# To finish, say what you want in the opening hand: a role counts "
            "several\n"
            "# groups together, and a want line is one combination that will "
            "do, such as\n"
            "# role starter Frost_Flame Kel_tor_Warden_of_As\n"
            "# want Frost_Flame>=1\n");
}

// The description with its example want line uncommented, as a player
// would finish it.
std::string with_want(const std::string& description) {
  // The `# ` in the pattern matters, as the help text above the example also says `want line`.
  // Skipping two characters leaves the line starting at `want`.
  const size_t at = description.find("# want ");
  EXPECT_NE(at, std::string::npos);
  return description.substr(0, at) + description.substr(at + 2);
}

// The role line uncommented as well, and the want line asking for the role.
std::string with_role_too(std::string description) {
  const size_t role = description.find("\n# role ");
  EXPECT_NE(role, std::string::npos);
  // Skips the newline that anchored the match and removes just the `# `.
  description.erase(role + 1, 2);
  // The cut drops the want line's own newline, so the replacement brings one. The role is named
  // `starter` as long as no card in the list takes that name.
  const size_t want = description.rfind("\nwant ");
  return description.substr(0, want) + "\nwant starter>=1\n";
}

// The printed description, read back, has the list's main deck: its cards
// as groups with their copies, in order, whether the player takes the want
// line alone or the role line with it.
TEST(ListDescriptionTest, ReadsBackAsTheListsCards) {
  // Must outlive lists, which holds a pointer into it. Its 150 distinct cards make 150 groups;
  // among the other lists, three spellings of Frost and Flame all shape to `Frost_Flame`, and `2
  // Hollow` is a deck smaller than the default hand.
  std::string many = "Deck\n";
  for (int i = 0; i < 150; ++i) many += "1 Card " + std::to_string(i) + "\n";
  const char* lists[] = {
      "4 Sea Glass Oracle\n4x Undertow\n\n2 Undertow\n",
      "3 Frost // Flame\n3 Frost - Flame\n3 Frost, Flame\n1 A\n1 B\n1 C\n1 "
      "D\n1 E\n",
      "#main\n123\n123\n456\n#extra\n789\n",
      "ydke://ewAAAHsAAADIAQAA!FQMAAA==!!",
      "2 Hollow\n",
      many.c_str(),
  };
  for (const char* text : lists) {
    SCOPED_TRACE(text);
    const DeckListReading list = read_deck_list(text);
    ASSERT_TRUE(list.ok) << deck_list_problem_code(list.refusal.problem);
    // Points into list.list.cards, which stays unchanged while these are in use.
    std::vector<const DeckListCard*> main;
    for (const DeckListCard& card : list.list.cards) {
      if (card.section == DeckSection::kMain) main.push_back(&card);
    }
    const std::string description = list_description(list.list);
    const DeckReading reading = read_deck_description(with_want(description));
    ASSERT_TRUE(reading.ok) << deck_problem_code(reading.refusal.problem)
                            << " line " << reading.refusal.line << "\n"
                            << description;
    const DeckDescription& d = reading.description;
    EXPECT_EQ(d.deck, list.list.cards_in(DeckSection::kMain));
    EXPECT_EQ(d.hand, std::min(kDeckDefaultHand, d.deck));
    ASSERT_EQ(d.groups.size(), main.size());
    // Filled in the same order as list_groups fills its own set, so the suffixes come out alike.
    std::set<std::string> taken;
    for (size_t g = 0; g < main.size(); ++g) {
      EXPECT_EQ(
          d.groups[g].name,
          made_group_name(
              main[g]->numbered ? "c" + main[g]->name : main[g]->name, taken));
      EXPECT_EQ(d.groups[g].copies, main[g]->copies);
    }
    const DeckReading with_role =
        read_deck_description(with_role_too(with_want(description)));
    ASSERT_TRUE(with_role.ok) << deck_problem_code(with_role.refusal.problem)
                              << " line " << with_role.refusal.line;
  }
}

}  // namespace
}  // namespace handodds
