/*
 * Passes the wall-clock fields through unchecked and turns the zone's two biases into one offset.
 */
#include "random/local_clock.h"

namespace handodds {

LocalClock local_clock_from_bias(int64_t year, int month, int day, int hour,
                                 int minute, int second, int32_t bias,
                                 int32_t standard_bias, bool daylight_saving) {
  LocalClock c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  // Biases count minutes west of UTC, so the sign flips: -60 and 0 give 3600. Widening first keeps
  // the sum from overflowing.
  c.standard_offset =
      -(static_cast<int64_t>(bias) + static_cast<int64_t>(standard_bias)) * 60;
  c.daylight_saving = daylight_saving;
  return c;
}

}  // namespace handodds
