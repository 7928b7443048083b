#include <ctime>
#include <initializer_list>

#include "random/local_clock.h"

namespace handodds {
namespace {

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

LocalClock local_clock_at(int64_t now) {
  tzset();
  const time_t t = static_cast<time_t>(now);
  struct tm local;
  LocalClock c{};
  // A year of 0 lies outside every seed's range.
  if (localtime_r(&t, &local) == nullptr) return c;
  c.year = static_cast<int64_t>(local.tm_year) + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec;
  c.standard_offset = standard_offset_at(t, local);
  c.daylight_saving = local.tm_isdst > 0;
  return c;
}

// The C library's wall clock and zone, so that a clock faked for the process
// from outside reaches it.
LocalClock read_local_clock() { return local_clock_at(time(nullptr)); }

}  // namespace handodds
