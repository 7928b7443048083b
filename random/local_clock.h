#ifndef HANDODDS_RANDOM_LOCAL_CLOCK_H_
#define HANDODDS_RANDOM_LOCAL_CLOCK_H_

// The platform's local wall clock and zone. Each platform reads them its own
// way (local_clock_posix.cpp, local_clock_windows.cpp, chosen by the build);
// both read the clock the process is given, so a clock faked from outside
// reaches it.

#include <cstdint>

namespace handodds {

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

// A reading in the terms Windows gives it: the local wall clock as
// GetLocalTime fills it, the zone's `bias` and `standard_bias` in minutes as
// GetTimeZoneInformation fills them (UTC = local time + bias + standard bias
// outside daylight saving), and whether it answered that daylight saving is
// in effect.
LocalClock local_clock_from_bias(int64_t year, int month, int day, int hour,
                                 int minute, int second, int32_t bias,
                                 int32_t standard_bias, bool daylight_saving);

// The platform's local clock at this moment.
LocalClock read_local_clock();

// The local reading of the instant `now` (seconds since the epoch) in the
// process's time zone.
LocalClock local_clock_at(int64_t now);

}  // namespace handodds

#endif  // HANDODDS_RANDOM_LOCAL_CLOCK_H_
