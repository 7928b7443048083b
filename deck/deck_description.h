#ifndef HANDODDS_DECK_DECK_DESCRIPTION_H_
#define HANDODDS_DECK_DECK_DESCRIPTION_H_

// A player's own deck and question, read from the small text form shared by
// a file, standard input and the page:
//
//   deck 40                      cards in the deck
//   hand 5                       cards in the opening hand (6 when absent)
//   group starter 9              a kind of card the player counts
//   draw refill 2 2 each         a draw card: name, copies, cards it draws,
//                                optionally `always` and `each`
//   want starter>=1 extender>=1  one combination; any want line will do
//
// Reading either gives the description or a refusal as data: a code, the
// line it concerns and the values a message needs, so that every front end
// can word it in its own language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace handodds {

// The limits of a description. They also bound the solver's work.
inline constexpr int32_t kDeckMaxCards = 200;
inline constexpr int32_t kDeckMaxHand = 20;
inline constexpr int32_t kDeckDefaultHand = 6;
inline constexpr int32_t kDeckMaxGroups = kDeckMaxCards;
inline constexpr int32_t kDeckMaxDrawKinds = 8;  // draw and search cards
inline constexpr int32_t kDeckMaxRoles = 16;
inline constexpr int32_t kDeckMaxMembers = 16;  // on one role line
inline constexpr int32_t kDeckMaxWants = 16;
inline constexpr int32_t kDeckMaxKeeps = 16;
inline constexpr int32_t kDeckMaxConditions = 16;  // on one want or keep line
inline constexpr int32_t kDeckMaxDraws = 10;       // cards one draw card draws
inline constexpr int32_t kDeckMaxTaken = 10;  // cards one search card takes
inline constexpr int32_t kDeckMaxTurns = 20;
inline constexpr int32_t kDeckMaxPrizes = 10;
inline constexpr int32_t kDeckMaxNameLength = 20;  // in characters
// A description longer than this is refused before it is read at all.
inline constexpr size_t kDeckMaxBytes = 64 * 1024;

struct DeckGroup {
  std::string name;
  int32_t copies = 0;
};

// A draw card or a search card: one list, tried in the order of their lines.
struct DeckDrawKind {
  std::string name;
  int32_t copies = 0;
  // The cards a draw card deals from the top of the undealt cards, or the
  // cards of its target a search card takes.
  int32_t draws = 1;
  bool always = false;  // played whenever held, met question or not
  bool each = false;    // played once for every copy held, not once a hand
  int32_t target = -1;  // a search card's group; -1 for a draw card
  bool search() const { return target >= 0; }
};

// What a name in a condition, a role or the bottom line stands for.
enum class DeckItem {
  kGroup,  // index into DeckDescription::groups
  kCard,   // a draw or search card: index into DeckDescription::draws
  kRole,   // index into DeckDescription::roles
  kOther,  // the other cards (the bottom line alone)
};

struct DeckRef {
  DeckItem item = DeckItem::kGroup;
  int32_t index = 0;
  bool operator==(const DeckRef& o) const {
    return item == o.item && index == o.index;
  }
};

// Several groups, draw or search cards counted together; a group in two
// roles is a card with two roles.
struct DeckRole {
  std::string name;
  std::vector<DeckRef> members;  // groups and cards, none twice, no role
};

enum class DeckRelation { kAtLeast, kAtMost, kExactly };

struct DeckCondition {
  DeckItem item = DeckItem::kGroup;  // a group, a card or a role
  int32_t index = 0;
  DeckRelation relation = DeckRelation::kAtLeast;
  int32_t count = 0;
  bool prized = false;  // counts NAME's prized cards, not those held
};

struct DeckWant {
  std::vector<DeckCondition> conditions;  // all of them must hold
  std::string text;  // the conditions as written, joined by single spaces
};

enum class DeckMulligan { kNone, kLondon, kRedraw };

struct DeckDescription {
  int32_t deck = 0;
  int32_t hand = kDeckDefaultHand;
  std::vector<DeckGroup> groups;
  std::vector<DeckDrawKind> draws;  // draw and search cards, in line order
  std::vector<DeckRole> roles;
  std::vector<DeckWant> wants;  // the question: any one of them
  // The turn the question is judged at, 0 without a turn line (judged once
  // the opening hand's cards are played, as on turn 1 on the play). On the
  // draw a card is dealt at the start of every turn from turn 1, on the
  // play from turn 2.
  int32_t turn = 0;
  bool on_the_draw = false;
  int32_t prizes = 0;  // set aside face down once the hand is kept
  DeckMulligan mulligan = DeckMulligan::kNone;
  int32_t smallest = 0;         // London: the smallest hand a mulligan may keep
  bool free = false;            // London: the first mulligan keeps every card
  std::vector<DeckWant> keeps;  // the keep rule; empty: the want lines
  // The kinds a London mulligan puts on the bottom first, as the bottom
  // line names them (groups, cards, kOther); see bottom_order().
  std::vector<DeckRef> bottom;
  // Every group and card in the order of their lines; empty means the
  // groups' lines, then the cards'.
  std::vector<DeckRef> line_order;
  int32_t mulligan_line = 0;  // the mulligan line, for the solver's refusal
};

// The cards dealt at the start of turns 1..turn.
int32_t turn_cards(const DeckDescription& d);

// The full bottom order of a London mulligan: the bottom line's kinds, then
// kOther unless the line named it, then every other group and card in the
// reverse of the order of their lines (the groups' lines and the cards'
// lines interleaved as written).
std::vector<DeckRef> bottom_order(const DeckDescription& d);

// Why a description is refused. The values each code carries are listed
// beside it, in order; `line` is the line concerned (1 for the first), or 0
// when the refusal concerns the whole description.
enum class DeckProblem {
  kTooLong,              // the limit in bytes
  kNotUtf8,              // the byte's column on its line
  kEmpty,                // (nothing)
  kUnknownWord,          // the word
  kMissingValue,         // the line's first word, the form it takes
  kExtraWord,            // the word
  kNotANumber,           // what the number is, the text
  kOutOfRange,           // what the number is, the text, the least, the most
  kRepeatedLine,         // the line's first word, the line where it came first
  kBadName,              // the name
  kNameUsedTwice,        // the name, the line where it came first
  kTooMany,              // what there are too many of, the most allowed
  kCopiesOverDeck,       // the copies so far, the deck's cards
  kHandOverDeck,         // the hand, the deck's cards
  kMalformedCondition,   // the condition as written
  kNotAGroup,            // the name
  kNoDeck,               // (nothing)
  kNoWant,               // (nothing)
  kTooComplex,           // the limit on the states counted
  kUnknownMember,        // the name (a role's member or the bottom line's)
  kRoleInRole,           // the name (a role named as a member)
  kRepeatedMember,       // the name (twice on one role or bottom line)
  kSearchNotGroup,       // the name (a search's target that is no group)
  kPrizeWithoutPrize,    // the condition as written
  kNeedsLondon,          // the word (free, bottom)
  kKeepWithoutMulligan,  // (nothing)
  kPrizeInKeep,          // the condition as written (on a keep line)
  kPrizedWantAsKeep,     // the condition as written (a want line serving
                         // as the keep rule)
  kRoleInBottom,         // the name
  kKeepNeverMet,         // (nothing; the line is the mulligan line)
  // Not a problem: how many there are. Every problem before it has its
  // code and words in deck/deck_words.cpp.
  kProblemCount,
};

struct DeckRefusal {
  DeckProblem problem = DeckProblem::kEmpty;
  int32_t line = 0;
  // Text taken from the description is shown as every message shows text
  // (text/shown_text.h): invisible characters escaped, cut at 40.
  std::vector<std::string> values;
};

// A code for each problem, stable for a script to key on: "too_long",
// "not_utf8", "empty", "unknown_word", ... (deck/deck_words.h).
const char* deck_problem_code(DeckProblem problem);

struct DeckReading {
  bool ok = false;
  DeckDescription description;  // when ok
  DeckRefusal refusal;          // when not
};

// Reads a description. Any bytes are allowed in: a text beyond
// kDeckMaxBytes is refused before anything else.
DeckReading read_deck_description(std::string_view text);

// The console's own question as a description: a deck of `deck` cards with
// `targets` target cards (every card when targets >= deck) and, when they
// leave room for it, one extra-draw card that draws three while the hand
// holds none; an opening hand of six; the question is at least one target
// card. Requires 1 <= deck <= kDeckMaxCards and targets >= 0.
DeckDescription console_question(int32_t deck, int32_t targets);

// The name of the console's target card, ルモテ.
inline constexpr char kConsoleTargetName[] =
    "\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\x86";

}  // namespace handodds

#endif  // HANDODDS_DECK_DECK_DESCRIPTION_H_
