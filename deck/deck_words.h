#ifndef HANDODDS_DECK_DECK_WORDS_H_
#define HANDODDS_DECK_DECK_WORDS_H_

// The words of a refused description, stated once for every front end: for
// each problem its code, what its values are, and its sentence and hint in
// English and in Japanese. The console prints the English; the page
// receives both from the engine, already worded.

#include <cstddef>
#include <string>
#include <vector>

#include "deck/deck_description.h"

namespace handodds {

enum class DeckLanguage { kEnglish, kJapanese };

// A sentence holds {0}, {1}, ... for the refusal's values, {w0} for value 0
// as the "what" words below name it, and {name_length} and {deck_cards} for
// the limits of deck_description.h. A hint follows its sentence as written,
// its own punctuation first ("; ", ": "); an empty hint is none.
struct DeckProblemWords {
  DeckProblem problem;
  const char* code;    // stable, for a script to key on: "unknown_word", ...
  const char* values;  // what the values are, in order
  const char* english;
  const char* english_hint;
  const char* japanese;
  const char* japanese_hint;
};

// What a number or a count is, as kNotANumber, kOutOfRange and kTooMany
// carry it in their first value ("deck", "groups", ...).
struct DeckWhatWords {
  const char* code;
  const char* english;
  const char* japanese;
};

extern const DeckProblemWords kDeckProblemWords[];
extern const size_t kDeckProblemCount;
extern const DeckWhatWords kDeckWhatWords[];
extern const size_t kDeckWhatCount;

// The words of `problem`; every problem has a row (a test holds it so).
const DeckProblemWords& deck_problem_words(DeckProblem problem);

// `pattern` with its keys filled in from `values`: {0} to {9} a value, {wN}
// value N as `what` words it in `language`, {name_length} and {deck_cards}
// the limits. A value is put in as it is, never read as a pattern. The
// deck list's words are filled in by the same rule.
using WhatWordsFunction = std::string (*)(const std::string& code,
                                          DeckLanguage language);
std::string fill_words(const std::string& pattern,
                       const std::vector<std::string>& values,
                       WhatWordsFunction what, DeckLanguage language);

// A refusal in one sentence and its hint, without its line: in English
// without a closing full stop (the console's message after "line N: "; the
// page adds the stop), in Japanese with its own.
std::string deck_refusal_words(const DeckRefusal& refusal,
                               DeckLanguage language);

}  // namespace handodds

#endif  // HANDODDS_DECK_DECK_WORDS_H_
