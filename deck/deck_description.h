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
inline constexpr int32_t kDeckMaxGroups = 8;
inline constexpr int32_t kDeckMaxDrawKinds = 4;
inline constexpr int32_t kDeckMaxWants = 16;
inline constexpr int32_t kDeckMaxConditions = 16;  // on one want line
inline constexpr int32_t kDeckMaxDraws = 10;       // cards one draw card draws
inline constexpr int32_t kDeckMaxNameLength = 20;  // in characters
// A description longer than this is refused before it is read at all.
inline constexpr size_t kDeckMaxBytes = 64 * 1024;

struct DeckGroup {
  std::string name;
  int32_t copies = 0;
};

struct DeckDrawKind {
  std::string name;
  int32_t copies = 0;
  int32_t draws = 1;
  bool always = false;  // played whenever held, met question or not
  bool each = false;    // played once for every copy held, not once a hand
};

enum class DeckRelation { kAtLeast, kAtMost, kExactly };

struct DeckCondition {
  int32_t group = 0;  // index into DeckDescription::groups
  DeckRelation relation = DeckRelation::kAtLeast;
  int32_t count = 0;
};

struct DeckWant {
  std::vector<DeckCondition> conditions;  // all of them must hold
  std::string text;  // the conditions as written, joined by single spaces
};

struct DeckDescription {
  int32_t deck = 0;
  int32_t hand = kDeckDefaultHand;
  std::vector<DeckGroup> groups;
  std::vector<DeckDrawKind> draws;  // in the order they are tried
  std::vector<DeckWant> wants;      // the question: any one of them
};

// Why a description is refused. The values each code carries are listed
// beside it, in order; `line` is the line concerned (1 for the first), or 0
// when the refusal concerns the whole description.
enum class DeckProblem {
  kTooLong,             // the limit in bytes
  kNotUtf8,             // the byte's column on its line
  kEmpty,               // (nothing)
  kUnknownWord,         // the word
  kMissingValue,        // the line's first word, the form it takes
  kExtraWord,           // the word
  kNotANumber,          // what the number is, the text
  kOutOfRange,          // what the number is, the text, the least, the most
  kRepeatedLine,        // the line's first word, the line where it came first
  kBadName,             // the name
  kNameUsedTwice,       // the name, the line where it came first
  kTooMany,             // what there are too many of, the most allowed
  kCopiesOverDeck,      // the copies so far, the deck's cards
  kHandOverDeck,        // the hand, the deck's cards
  kMalformedCondition,  // the condition as written
  kNotAGroup,           // the name
  kNoDeck,              // (nothing)
  kNoWant,              // (nothing)
  kTooComplex,          // the limit on the states counted
};

struct DeckRefusal {
  DeckProblem problem = DeckProblem::kEmpty;
  int32_t line = 0;
  // Text taken from the description is shown as every message shows text
  // (text/shown_text.h): invisible characters escaped, cut at 40.
  std::vector<std::string> values;
};

// A code for each problem, stable for a page or a script to key its own
// wording on: "too_long", "not_utf8", "empty", "unknown_word", ...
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
