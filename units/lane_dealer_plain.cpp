// The lane dealer in plain code, one lane a "register": the same steps as
// the vector dealers, for CPUs without them.
#include "kernel/lane_kernel.h"
#include "units/lane_unit_facts.h"
#include "units/unit_plain.h"

namespace handodds {

static_assert(unit_has<PlainLanes>(kPlainFacts.lanes, kPlainFacts.held_bytes),
              "the list of units states this unit as its type is");

void deal_lanes_plain(const DealPlan& plan, const DeckRule& rule,
                      const LaneColumns& columns, int first, int count,
                      uint32_t values) {
  deal_lanes_with<PlainLanes>(plan, rule, columns, first, count, values);
}

}  // namespace handodds
