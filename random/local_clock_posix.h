#ifndef HANDODDS_RANDOM_LOCAL_CLOCK_POSIX_H_
#define HANDODDS_RANDOM_LOCAL_CLOCK_POSIX_H_

#include <cstdint>

#include "random/clock_seed.h"

namespace handodds {

// The local reading of the instant `now` (seconds since the epoch) in the
// process's time zone (TZ), as the C library gives it.
LocalClock local_clock_at(int64_t now);

// The seed for the instant `now` in the process's time zone.
inline uint32_t clock_seed_at(int64_t now) {
  return seed_from_local_clock(local_clock_at(now));
}

}  // namespace handodds

#endif  // HANDODDS_RANDOM_LOCAL_CLOCK_POSIX_H_
