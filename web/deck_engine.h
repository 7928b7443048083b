#ifndef HANDODDS_WEB_DECK_ENGINE_H_
#define HANDODDS_WEB_DECK_ENGINE_H_

// What the page's deck view asks of the engine: a deck description's text
// in, with its length in bytes (so that a NUL byte in it is read, and
// refused, as handodds-exact --deck reads it, not taken for its end), its
// exact odds out. The answer crosses as one NUL-ended UTF-8 JSON
// text, so that the worker needs no record layout: the figures are the
// digits handodds-exact --deck prints, and a refusal is its code, line and
// values with its words in English and Japanese (deck/deck_words.h), the
// line left for the page to put in front.
//
// An answer lives until the next call of the same function.
//
//   {"ok":true,"question":"12.345678",
//    "wants":[{"text":"a>=1","percent":"..."}],
//    "held":[{"name":"a","copies":C,"most":M,"percents":["...", ...]}],
//    "states":N,
//    "description":{"deck":40,"hand":5,"groups":[{"name":"a","copies":9}],
//      "draws":[{"name":"d","copies":2,"draws":2,"always":false,
//                "each":true}],
//      "wants":[{"conditions":[{"name":"a","prized":false,
//                               "relation":">=","count":1}]}]}}
//   (the description as the reader read it, for the page's form: its draw
//   cards without the search cards); with, where the description has them,
//   before "states": "turns":["...", ...] (the question at the end of each
//   turn), "roles" and "prized" (as "held"), "keptAfter":["...", ...] and
//   "keepMet":"..." (a London mulligan), "shuffledBack":"..." and
//   "meanRedraws":"0.348795" (a redraw; the mean a plain number)
//   Beyond the exact budget the answer says what to deal instead (a
//   million openings, the console's default seed, in chunks of the
//   dealer's, `counts` the length of a piece's counts):
//   {"ok":true,"deal":{"openings":N,"seed":S,"chunk":C,"counts":K},
//    "description":{...}}
//   and the page deals them in pieces with deck_engine_deal, on any of its
//   workers, adds the pieces' counts up entry by entry and has
//   deck_engine_dealt turn the sums into the figures: those above with
//   "states" 0 and, after "description", "simulated":{"openings":N,
//   "seed":S,"overBudget":B} and "intervals", the 99.9% interval of each
//   figure in the figures' shape ("question", "wants", "turns", "held",
//   "roles", "prized", "keptAfter", "keepMet", "shuffledBack"), each as
//   "L% to H%". The sums, and so the figures, are the same however the
//   openings were split, and are those of handodds-exact --deck --simulate
//   N --seed S.
//   {"ok":false,"code":"unknown_word","line":3,"values":["..."],
//    "words":{"en":"unknown word '...'; ....","ja":"..."}}
//   vary:   {"ok":true,"rows":[{"copies":0,"percent":"..."}]}
//   fewest: {"ok":true,"fewest":N}  (-1 when no count reaches it)

#include <cstdint>

extern "C" {

// The description's odds: the question, every want line, every group's
// counts held at the end.
// Each function reads the `length` bytes at `text`; requires length >= 0.
const char* deck_engine_solve(const char* text, int32_t length);

// Openings [first, first + count) of the dealt batch of a description
// deck_engine_solve answered with "deal": {"ok":true,"counts":[...]}, K
// whole numbers. Requires first a multiple of the chunk and first + count
// at most the openings.
const char* deck_engine_deal(const char* text, int32_t length, uint32_t first,
                             uint32_t count);

// The figures of the dealt batch from its pieces' counts added up
// (`size` numbers, as deck_engine_deal gives them), or the refusal of a
// keep line no hand meets; "" when the counts are not such a list.
const char* deck_engine_dealt(const char* text, int32_t length,
                              const double* counts, int32_t size);

// The question's odds as group number `group` (0 for the first) has 0 and
// more copies, as handodds-exact --deck --vary prints them.
const char* deck_engine_vary(const char* text, int32_t length, int32_t group);

// The fewest copies of group `group` whose odds are whole.decimals per cent
// or more. `decimals` holds only the digits '0' to '9'; 0 <= whole <= 100.
const char* deck_engine_fewest(const char* text, int32_t length, int32_t group,
                               int32_t whole, const char* decimals);

// A deck list in any form handodds-exact --list reads, as the description
// it writes with its groups, a main-deck card each, in the description's
// order: {"ok":true,"text":"deck 40\\n...","cards":[{"group":"Alpha_Card",
// "name":"Alpha Card","copies":3},...]}; or {"ok":false,"code":...,
// "line":N,"words":{"en":"...","ja":"..."}}, the line named in the words.
const char* deck_engine_list(const char* text, int32_t length);

// One opening of the description dealt for `seed` by the dealer the console
// deals with: {"ok":true,"seed":N,"held":["a",...],"prized":[...],
// "bottomed":[...],"mulligans":N,"redraws":N,"question":true,
// "turns":[false,true]}, each card by its group's or draw card's name, ""
// for another card. The same seed deals the same opening.
const char* deck_engine_sample(const char* text, int32_t length, uint32_t seed);

}  // extern "C"

#endif  // HANDODDS_WEB_DECK_ENGINE_H_
