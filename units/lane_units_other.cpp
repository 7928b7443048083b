// The units of a build for a processor without a vector unit of the lanes'
// own: the plain unit alone.
#include "units/lane_units.h"

namespace handodds {
namespace {

constexpr LaneUnit kUnits[] = {kPlainUnit};

}  // namespace

const LaneUnit* lane_units(int& count) { return unit_list(kUnits, count); }

}  // namespace handodds
