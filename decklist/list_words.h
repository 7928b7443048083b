#ifndef HANDODDS_DECKLIST_LIST_WORDS_H_
#define HANDODDS_DECKLIST_LIST_WORDS_H_

// The words of a refused deck list, stated once for the console and the
// page, as deck/deck_words.h states a description's: for each problem its
// code, what its values are, and its sentence and hint in English and in
// Japanese, filled in by the same rule (fill_words).

#include <cstddef>
#include <string>

#include "deck/deck_words.h"
#include "decklist/deck_list.h"

namespace handodds {

struct ListProblemWords {
  DeckListProblem problem;
  const char* code;    // stable, for a script to key on: "not_a_card", ...
  const char* values;  // what the values are, in order
  const char* english;
  const char* english_hint;
  const char* japanese;
  const char* japanese_hint;
};

// The words a value stands for where a sentence has {wN}: the form a card
// line takes ("card_line", ...) and a link's part ("main", ...).
struct ListWhatWords {
  const char* code;
  const char* english;
  const char* japanese;
};

extern const ListProblemWords kListProblemWords[];
extern const size_t kListProblemCount;
extern const ListWhatWords kListWhatWords[];
extern const size_t kListWhatCount;

// The words of `problem`; every problem has a row (a test holds it so).
const ListProblemWords& list_problem_words(DeckListProblem problem);

// A refused list in one sentence and its hint, the line named first ("line
// 2: " in English, "2行目: " in Japanese): in English without a closing
// full stop, as the console prints it after the file's name; in Japanese
// with its own.
std::string list_refusal_words(const DeckListRefusal& refusal,
                               DeckLanguage language);

// The English words, as handodds-exact --list prints them.
std::string list_refusal_message(const DeckListRefusal& refusal);

}  // namespace handodds

#endif  // HANDODDS_DECKLIST_LIST_WORDS_H_
