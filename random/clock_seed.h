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

// A reading in the terms Windows gives it: the local wall clock as
// GetLocalTime fills it, the zone's `bias` and `standard_bias` in minutes as
// GetTimeZoneInformation fills them (UTC = local time + bias + standard bias
// outside daylight saving), and whether it answered that daylight saving is
// in effect.
LocalClock local_clock_from_bias(int64_t year, int month, int day, int hour,
                                 int minute, int second, int32_t bias,
                                 int32_t standard_bias, bool daylight_saving);

// The platform's local clock at this moment. Each platform has its own
// (local_clock_posix.cpp, local_clock_windows.cpp), chosen by the build; both
// read the clock the process is given, so a clock faked from outside
// reaches it.
LocalClock read_local_clock();

// The seed for this moment: seed_from_local_clock(read_local_clock()).
uint32_t clock_seed();

}  // namespace handodds

#endif  // HANDODDS_RANDOM_CLOCK_SEED_H_
