#ifndef HANDODDS_WEB_PAGE_ENGINE_H_
#define HANDODDS_WEB_PAGE_ENGINE_H_

// What the web page asks of the engine, as plain C functions the page's
// worker calls. Every text returned lives until the next call of the same
// function; the worker copies it out at once.

#include <cstdint>

extern "C" {

// The generator's state after seeding with `seed`.
uint32_t page_seeded_state(uint32_t seed);

// The rule's limits, so that the page refuses exactly what the console
// refuses. page_min_targets requires page_deck_allowed(deck).
int page_deck_allowed(int32_t deck);
int32_t page_min_targets(int32_t deck);
int page_targets_allowed(int32_t deck, int32_t targets);

// Runs `trials` trials (1 or more) of the deck from generator state `state`
// on the calling thread and gives "at_least_one,e1,e2,e3,e4,e5,e6,state":
// the tallies and the state after the last value taken. A batch run in
// pieces, each from the state the last one ended in, tallies exactly as
// the whole batch run at once. Requires batch_parameters_valid(deck,
// targets).
const char* page_run(int32_t deck, int32_t targets, int32_t trials,
                     uint32_t state);

// The report's seven lines for tallies (label, number text, "%", each line
// ended by a line feed), labels in UTF-8, digits as the console prints
// them. Requires trial_count > 0.
const char* page_report(int32_t trial_count, int32_t at_least_one, int32_t e1,
                        int32_t e2, int32_t e3, int32_t e4, int32_t e5,
                        int32_t e6);

// The exact odds of the deck as the same seven lines. Requires
// batch_parameters_valid(deck, targets).
const char* page_exact(int32_t deck, int32_t targets);

// The deck's table of exact odds, as handodds-exact DECK prints it: one row
// a line, "targets p0 p1 ... p6" with the seven number texts, from the
// fewest target cards the deck allows up to the first count whose odds of
// at least one print as 100.000000. Requires page_deck_allowed(deck).
const char* page_table(int32_t deck);

// The fewest target cards whose exact odds of at least one target card are
// whole.decimals per cent or more, -1 when no count reaches it. `decimals`
// holds only the digits '0' to '9'. Requires page_deck_allowed(deck) and
// 0 <= whole.decimals <= 100.
int32_t page_fewest_targets(int32_t deck, int32_t whole, const char* decimals);

}  // extern "C"

#endif  // HANDODDS_WEB_PAGE_ENGINE_H_
