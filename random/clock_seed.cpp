#include "random/clock_seed.h"

#include <ctime>
#include <initializer_list>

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

// The zone's standard (non-daylight-saving) offset at `now`. During
// daylight saving, the offset of a nearby instant outside it is taken; the
// C library's idea of the zone's standard offset is the last resort.
int64_t standard_offset_at(time_t now, const struct tm& local) {
  if (local.tm_isdst <= 0) return local.tm_gmtoff;
  constexpr time_t kHalfYear = 183 * 24 * 3600;
  for (time_t probe : {now - kHalfYear, now + kHalfYear}) {
    struct tm other;
    if (localtime_r(&probe, &other) != nullptr && other.tm_isdst == 0) {
      return other.tm_gmtoff;
    }
  }
  return -static_cast<int64_t>(timezone);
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

uint32_t clock_seed_at(int64_t now) {
  tzset();
  const time_t t = static_cast<time_t>(now);
  struct tm local;
  if (localtime_r(&t, &local) == nullptr) return kOutOfRangeSeed;
  LocalClock c;
  c.year = static_cast<int64_t>(local.tm_year) + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec;
  c.standard_offset = standard_offset_at(t, local);
  c.daylight_saving = local.tm_isdst > 0;
  return seed_from_local_clock(c);
}

uint32_t clock_seed() { return clock_seed_at(time(nullptr)); }

}  // namespace handodds
