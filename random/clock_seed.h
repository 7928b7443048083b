#ifndef HANDODDS_RANDOM_CLOCK_SEED_H_
#define HANDODDS_RANDOM_CLOCK_SEED_H_

#include <cstdint>

#include "random/local_clock.h"

namespace handodds {

// Seed used when the clock lies outside the range a seed can express.
constexpr uint32_t kOutOfRangeSeed = 0xFFFFFFFFu;

// The seed for a local reading: the wall clock less the zone's standard
// offset and, during daylight saving, exactly one hour more. Readings whose
// count is not within 1..2147483647, or whose local year is outside
// 1970..2038, give kOutOfRangeSeed.
uint32_t seed_from_local_clock(const LocalClock& clock);

// The seed for this moment: seed_from_local_clock(read_local_clock()).
uint32_t clock_seed();

// The seed for the instant `now` in the process's time zone.
inline uint32_t clock_seed_at(int64_t now) {
  return seed_from_local_clock(local_clock_at(now));
}

}  // namespace handodds

#endif  // HANDODDS_RANDOM_CLOCK_SEED_H_
