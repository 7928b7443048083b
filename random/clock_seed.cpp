#include "random/clock_seed.h"

namespace handodds {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date; exact for any
// year an int64 holds without overflow in the arithmetic below.
int64_t days_from_civil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (m + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

uint32_t seed_from_local_clock(const LocalClock& c) {
  if (c.year < 1970 || c.year > 2038) return kOutOfRangeSeed;
  const int64_t wall = days_from_civil(c.year, c.month, c.day) * 86400 +
                       c.hour * 3600 + c.minute * 60 + c.second;
  const int64_t count =
      wall - c.standard_offset - (c.daylight_saving ? 3600 : 0);
  if (count < 1 || count > 2147483647) return kOutOfRangeSeed;
  return static_cast<uint32_t>(count);
}

uint32_t clock_seed() { return seed_from_local_clock(read_local_clock()); }

}  // namespace handodds
