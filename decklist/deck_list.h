#ifndef HANDODDS_DECKLIST_DECK_LIST_H_
#define HANDODDS_DECKLIST_DECK_LIST_H_

// A deck list as a player already has it, read into its cards by section:
//
//   - a text list as deck builders export it and players paste it: a card a
//     line (`4 NAME`, `4x NAME`, `4 x NAME`, then optionally a set code and
//     number, `(SET) 123` or `SET 123`, and printing marks such as `*F*`),
//     section headings (`Deck`, `Sideboard`, ...), category lines
//     (`Trainer: 30`) and the deck's name (`Name ...`, `About`);
//   - a deck file of card numbers: `#main`, `#extra` and `!side` sections
//     of one number a line, other `#` lines being comments;
//   - a link of card numbers: `ydke://` and three base64 parts separated by
//     `!` (main, extra, side), each the numbers as little-endian 32-bit
//     integers.
//
// Only the main deck is dealt; every other section is read and shown. A list
// is refused as data, as a deck description is: a code, the line, the values
// a message needs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deck/deck_description.h"

namespace handodds {

enum class DeckListFormat { kText, kNumberFile, kLink };

// The sections a list may have, in the order they are shown.
enum class DeckSection {
  kMain,
  kCommander,
  kCompanion,
  kExtra,
  kSide,
  kMaybe,
};

// "main deck", "commander", "companion", "extra deck", "sideboard",
// "maybeboard".
const char* deck_section_name(DeckSection section);

struct DeckListCard {
  // The card's name as written, its words joined by single spaces; for a
  // card given by number, the number in decimal.
  std::string name;
  bool numbered = false;
  DeckSection section = DeckSection::kMain;
  int32_t copies = 0;
  int32_t line = 0;  // where it came first (0 in a link)
};

struct DeckList {
  DeckListFormat format = DeckListFormat::kText;
  // One entry per distinct card of a section (copies on several lines
  // added), in the order the cards came first.
  std::vector<DeckListCard> cards;
  std::string title;  // a text list's `Name ...` line, without `Name`

  int32_t cards_in(DeckSection section) const;
};

// Why a list is refused, with the values each code carries in order. `line`
// is the line concerned (1 for the first), or 0 for the whole list.
enum class DeckListProblem {
  kTooLong,           // the limit in bytes
  kNotUtf8,           // the byte's column on its line
  kNotACard,          // the line as written, the form a card line takes
                      // (card_line, number_line or link_alone)
  kCountOutOfRange,   // the count as written, the least, the most
  kCountMismatch,     // the line's label, its count, the cards it covers
  kMainEmpty,         // (nothing)
  kMainTooLarge,      // the main deck's cards, the most allowed
  kLinkParts,         // the parts found
  kLinkNotBase64,     // the part, the character, its place in the part
  kLinkEndsShort,     // the part (its base64 stops inside a byte)
  kLinkPartNotWhole,  // the part, its bytes
  kProblemCount,      // not a problem: how many there are
};

struct DeckListRefusal {
  DeckListProblem problem = DeckListProblem::kMainEmpty;
  int32_t line = 0;
  // Text from the list is shown as a description's refusals show it:
  // control characters escaped, cut at 40 characters.
  std::vector<std::string> values;
};

// A stable code for each problem: "too_long", "not_utf8", "not_a_card", ...
// (decklist/list_words.h's table).
const char* deck_list_problem_code(DeckListProblem problem);

struct DeckListReading {
  bool ok = false;
  DeckList list;            // when ok
  DeckListRefusal refusal;  // when not
};

// The most copies one card line may give.
inline constexpr int32_t kDeckListMaxCopies = kDeckMaxCards;

// Reads a list in any of the three forms, told apart by its text: a link
// when the text (blank space around it aside) starts with `ydke://`, a deck
// file of card numbers when a line is `#main`, `#extra` or `!side`, a text
// list otherwise. Any bytes are allowed in: a text beyond kDeckMaxBytes is
// refused before anything else.
DeckListReading read_deck_list(std::string_view text);

}  // namespace handodds

#endif  // HANDODDS_DECKLIST_DECK_LIST_H_
