#ifndef HANDODDS_UNITS_LANE_UNIT_FACTS_H_
#define HANDODDS_UNITS_LANE_UNIT_FACTS_H_

// What the lists of units (lane_units_*.cpp) and plan_deal() know of each
// unit, stated once here. The lanes a register holds and whether the unit
// deals the cards held in 8-bit lanes are facts of its type, which its own
// dealer file checks against these at compile time (unit_has() in
// lane_kernel.h), so the two cannot drift apart; the layouts are those
// measured fastest on it (docs/benchmarks.md). Constants alone: a dealer
// file built for its own instructions includes this and defines nothing
// more by it.

#include "kernel/lane_columns.h"

namespace handodds {

struct UnitFacts {
  int lanes;            // 32-bit lanes a register
  bool held_bytes;      // deals the cards held in 8-bit lanes (held_bytes.h)
  int most_mask_words;  // mask words at most before the cards held deal
                        // faster
  // With held_bytes, the most target cards of the decks of one mask word it
  // deals in 8-bit lanes rather than in the mask; larger decks take them up
  // to kHeldBytesMostTargets.
  int bytes_most_targets_in_a_word;
};

// AVX-512 with its byte instructions deals the decks of one mask word with
// two target cards or more in the mask, some 10% faster there than in the
// cards held; AVX-512F alone has no byte operations for the 8-bit lanes.
constexpr UnitFacts kAvx512Facts = {16, true, 2, 1};
constexpr UnitFacts kAvx512fFacts = {16, false, 2, -1};
constexpr UnitFacts kAvx2Facts = {8, true, 2, kHeldBytesMostTargets};
// The 128-bit units take the cards held for every deck of more than one
// mask word.
constexpr UnitFacts kSse41Facts = {4, true, 1, kHeldBytesMostTargets};
constexpr UnitFacts kNeonFacts = {4, true, 1, kHeldBytesMostTargets};
constexpr UnitFacts kSimd128Facts = {4, true, 1, kHeldBytesMostTargets};
constexpr UnitFacts kPlainFacts = {1, false, 2, -1};

}  // namespace handodds

#endif  // HANDODDS_UNITS_LANE_UNIT_FACTS_H_
