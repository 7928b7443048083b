// The units of a build for a processor without a vector unit of the lanes'
// own: the plain unit alone.
#include "lanes/lane_units.h"

namespace handodds {

void deal_lanes_plain(int layout, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values);

namespace {

bool always() { return true; }

constexpr LaneUnit kUnits[] = {
    {VectorUnit::kNone, 1, 2, deal_lanes_plain, always},
};

}  // namespace

const LaneUnit* lane_units(int& count) {
  count = static_cast<int>(sizeof kUnits / sizeof kUnits[0]);
  return kUnits;
}

}  // namespace handodds
