#ifndef HANDODDS_WEB_PAGE_ENGINE_H_
#define HANDODDS_WEB_PAGE_ENGINE_H_

// What the web page asks of the engine, as plain C functions the page's
// worker calls. Numbers cross as numbers: arguments, results, and records in
// the engine's memory whose layout is stated here alone (worker.js reads
// them by these offsets; page_engine_test.cpp holds them). Text crosses only
// where the page shows it, as NUL-ended UTF-8 in the records' cells.
//
// A record returned lives until the next call of the same function: each
// function has a record of its own.

#include <cstddef>
#include <cstdint>

#include "odds/report.h"
#include "rule/rule.h"

// One figure as the page shows it: the digits as the console prints them
// ("100.000000" at the widest), ended by a NUL.
constexpr int kPageFigureBytes = 12;

// What page_run gives: the tallies in report order (at least one target
// card, then exactly one to six) and the generator's state after the last
// value taken. Nine 32-bit words.
struct PageBatch {
  int32_t tallies[handodds::kReportLines];
  uint32_t state;
};
static_assert(offsetof(PageBatch, tallies) == 0 &&
                  offsetof(PageBatch, state) == 28 && sizeof(PageBatch) == 32,
              "worker.js reads a PageBatch as eight 32-bit words");

// What page_stretch gives: the stretch's trials by the target cards they
// dealt (0 to 6), the values from the state given to its first trial, the
// values its trials took, and the generator's state after the last. Ten
// 32-bit words.
struct PageStretch {
  int32_t ended[handodds::kMaxTargetsDealt + 1];
  uint32_t lead;
  uint32_t values;
  uint32_t state;
};
static_assert(offsetof(PageStretch, lead) == 28 &&
                  offsetof(PageStretch, state) == 36 &&
                  sizeof(PageStretch) == 40,
              "worker.js reads a PageStretch as ten 32-bit words");

// What page_join gives: the trials ended within the values dealt, by target
// cards (0 to 6), and 1 when the last value ended a trial (or none was
// dealt), else 0. Eight 32-bit words.
struct PageValues {
  int32_t ended[handodds::kMaxTargetsDealt + 1];
  int32_t ends_trial;
};
static_assert(offsetof(PageValues, ends_trial) == 28 &&
                  sizeof(PageValues) == 32,
              "worker.js reads a PageValues as eight 32-bit words");

// The seven figures of a report or of a table's row, in report order, each
// in a cell of kPageFigureBytes bytes.
struct PageFigures {
  char figures[handodds::kReportLines][kPageFigureBytes];
};
static_assert(sizeof(PageFigures) == 84,
              "worker.js reads a PageFigures as seven 12-byte cells");

// One row of a deck's table: the target count, then its seven figures.
struct PageTableRow {
  int32_t targets;
  PageFigures figures;
};
static_assert(offsetof(PageTableRow, figures) == 4 &&
                  sizeof(PageTableRow) == 88,
              "worker.js reads a PageTableRow as a word and 84 bytes");

// A deck's table: `rows` rows, at most one per target count.
struct PageTable {
  int32_t rows;
  PageTableRow row[handodds::kMaxTargetCount + 1];
};
static_assert(offsetof(PageTable, row) == 4,
              "worker.js reads a PageTable's row count, then its rows");

extern "C" {

// The generator's state after seeding with `seed`.
uint32_t page_seeded_state(uint32_t seed);

// The rule's limits, so that the page refuses exactly what the console
// refuses. page_min_targets requires page_deck_allowed(deck).
int page_deck_allowed(int32_t deck);
int32_t page_min_targets(int32_t deck);
int page_targets_allowed(int32_t deck, int32_t targets);

// Runs `trials` trials (1 or more) of the deck from generator state `state`
// on the calling thread and gives their tallies and the state after them. A
// batch run in pieces, each from the state the last one ended in, tallies
// exactly as the whole batch run at once. Requires
// batch_parameters_valid(deck, targets).
const PageBatch* page_run(int32_t deck, int32_t targets, int32_t trials,
                          uint32_t state);

// One of several workers' stretches of a batch (run_stretch in
// batch/batch.h): `trials` trials (1 or more) from the first trial that
// starts at or after `state`, found by a warm-up of `warm_up` values before
// it (none when 0: `state` starts a trial); `state` is `offset` values
// after generator state `from`. Requires batch_parameters_valid(deck,
// targets).
const PageStretch* page_stretch(int32_t deck, int32_t targets, int32_t trials,
                                uint32_t from, uint32_t offset,
                                uint32_t warm_up);

// Joins stretches: `values` values dealt from a fresh hand `offset` values
// after generator state `from` (deal_values_fresh in batch/batch.h).
// Requires batch_parameters_valid(deck, targets).
const PageValues* page_join(int32_t deck, int32_t targets, uint32_t values,
                            uint32_t from, uint32_t offset);

// The label of report line `line` (0 for at least one, 1..6 for exactly one
// to six) in UTF-8; it lives as long as the engine. Requires
// 0 <= line < kReportLines.
const char* page_label(int32_t line);

// The report's seven figures for a batch of `trial_count` trials that dealt
// exactly one to six target cards e1 to e6 times. Requires trial_count > 0.
const PageFigures* page_report(int32_t trial_count, int32_t e1, int32_t e2,
                               int32_t e3, int32_t e4, int32_t e5, int32_t e6);

// The exact odds of the deck as the report's seven figures. Requires
// batch_parameters_valid(deck, targets).
const PageFigures* page_exact(int32_t deck, int32_t targets);

// The deck's table of exact odds (odds/exact_table.h), as handodds-exact
// DECK prints it. Requires page_deck_allowed(deck).
const PageTable* page_table(int32_t deck);

// The fewest target cards whose exact odds of at least one target card are
// whole.decimals per cent or more, -1 when no count reaches it. `decimals`
// holds only the digits '0' to '9'. Requires page_deck_allowed(deck) and
// 0 <= whole.decimals <= 100.
int32_t page_fewest_targets(int32_t deck, int32_t whole, const char* decimals);

}  // extern "C"

#endif  // HANDODDS_WEB_PAGE_ENGINE_H_
