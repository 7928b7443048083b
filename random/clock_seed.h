#ifndef HANDODDS_RANDOM_CLOCK_SEED_H_
#define HANDODDS_RANDOM_CLOCK_SEED_H_

#include <cstdint>

namespace handodds {

// Seed used when the clock lies outside the range a seed can express.
constexpr uint32_t kOutOfRangeSeed = 0xFFFFFFFFu;

// A local wall-clock reading together with what is needed to turn it back
// into a count of seconds since 1970-01-01 00:00:00 UTC.
struct LocalClock {
  int64_t year;             // e.g. 2006
  int month;                // 1..12
  int day;                  // 1..31
  int hour;                 // 0..23
  int minute;               // 0..59
  int second;               // 0..60
  int64_t standard_offset;  // seconds east of UTC, daylight saving excluded
  bool daylight_saving;     // daylight saving in effect at this reading
};

// The seed for a local reading: the wall clock less the zone's standard
// offset and, during daylight saving, exactly one hour more. Readings whose
// count is not within 1..2147483647, or whose local year is outside
// 1970..2038, give kOutOfRangeSeed.
uint32_t seed_from_local_clock(const LocalClock& clock);

// The seed for the instant `now` (seconds since the epoch) in the process's
// local time zone.
uint32_t clock_seed_at(int64_t now);

// Reads the C library's wall clock and local zone (so a clock faked for the
// process from outside reaches it) and returns the seed for this moment.
uint32_t clock_seed();

}  // namespace handodds

#endif  // HANDODDS_RANDOM_CLOCK_SEED_H_
