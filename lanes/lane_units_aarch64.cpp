// The units of an ARM64 build: NEON, which every ARM64 processor has, and
// the plain unit.
#include "lanes/lane_units.h"

namespace handodds {

void deal_lanes_neon(int layout, const DeckRule& rule,
                     const LaneColumns& columns, int first, int count,
                     uint32_t values);
void deal_lanes_plain(int layout, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values);

namespace {

bool always() { return true; }

constexpr LaneUnit kUnits[] = {
    {VectorUnit::kNeon, 4, 1, deal_lanes_neon, always},
    {VectorUnit::kNone, 1, 2, deal_lanes_plain, always},
};

}  // namespace

const LaneUnit* lane_units(int& count) {
  count = static_cast<int>(sizeof kUnits / sizeof kUnits[0]);
  return kUnits;
}

}  // namespace handodds
