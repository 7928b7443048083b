#ifndef HANDODDS_KERNEL_LANE_COLUMNS_H_
#define HANDODDS_KERNEL_LANE_COLUMNS_H_

// Many dealers in lockstep: each lane of a vector register deals its own
// stretch of the stream with its own generator state, one value per step,
// branch-free, and adds the trials that end in it to its own tallies. A
// lane knows nothing of where its stretch lies; joining the stretches into
// the one stream of the batch is stretch_join's work.
//
// What the kernel deals and how: the lanes' columns and the plan of a deal,
// plain data and constants alone. Which unit deals them, and the plan for a
// deck, are the units' (units/lane_units.h); the columns' storage is the
// engine's (lanes/lane_store.h).

#include <cstdint>

#include "kernel/vector_unit.h"
#include "rule/hand_state.h"

namespace handodds {

// Lanes in columns: element i of each array belongs to lane i.
struct LaneColumns {
  uint32_t* state;  // generator state before the lane's first value; after
                    // dealing, the state after its last value
  uint32_t* info;   // HandState::info
  uint32_t* mask[kMaxMaskWords];   // HandState::mask[w], or with the
                                   // kHeldCards layout the cards held
  uint32_t* ended[kTargetCounts];  // trials ended, by target count; dealing
                                   // adds to them
};

// Steps a dealer takes between adding its tallies to the columns. The
// kernel counts a lane's trials in 4-bit counters, one per target count; a
// lane ends at most one trial per six values, so none overflows within this
// many steps (15 trials at most). The 8-bit lanes keep their own, shorter
// intervals (held_bytes.h).
constexpr uint32_t kCounterSteps = 90;

// Registers dealt in turn, so that one step's latency hides behind the
// others'; the same four for every layout, the best or as good as the best
// on each (docs/benchmarks.md has the figures).
constexpr int kRegistersInterleaved = 4;

// The most target cards a deck may have for the 8-bit lanes of cards held
// (held_bytes.h) to deal it: a card's info is read from a table of sixteen
// bytes, of which one adds the card, one the extra-draw card and the rest
// the target cards.
constexpr int32_t kHeldBytesMostTargets = 13;

// How wide a lane's cards held are dealt: 32 bits (the kernel's HeldCards)
// or 8 (held_bytes.h).
enum class HeldWidth { k32, k8 };

// How a deck is dealt in lanes on a unit: worked out once per batch by
// plan_deal(), and read by the engine (how many lanes a call takes), the
// columns (their layout) and the unit's dealer (which code deals them),
// none of which decides it again.
struct DealPlan {
  VectorUnit unit = VectorUnit::kPlain;  // a unit of this build
  int layout = kHeldCards;  // mask words (1..kMaxMaskWords), or kHeldCards
  HeldWidth held = HeldWidth::k32;  // with kHeldCards, the lanes' width
  int group = 1;  // lanes dealt side by side by one call: a multiple of it
};

}  // namespace handodds

#endif  // HANDODDS_KERNEL_LANE_COLUMNS_H_
