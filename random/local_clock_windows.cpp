#include <windows.h>

#include "random/clock_seed.h"

namespace handodds {

// GetLocalTime and GetTimeZoneInformation are two calls, so the zone is read
// on both sides of the clock: should daylight saving begin or end between
// them, the two answers differ and the clock is read again.
LocalClock read_local_clock() {
  for (;;) {
    TIME_ZONE_INFORMATION before;
    TIME_ZONE_INFORMATION after;
    SYSTEMTIME local;
    const DWORD zone = GetTimeZoneInformation(&before);
    GetLocalTime(&local);
    if (GetTimeZoneInformation(&after) != zone) continue;
    if (zone == TIME_ZONE_ID_INVALID) {
      // Without a zone, the clock in UTC gives the same count.
      GetSystemTime(&local);
      return local_clock_from_bias(local.wYear, local.wMonth, local.wDay,
                                   local.wHour, local.wMinute, local.wSecond, 0,
                                   0, false);
    }
    return local_clock_from_bias(local.wYear, local.wMonth, local.wDay,
                                 local.wHour, local.wMinute, local.wSecond,
                                 before.Bias, before.StandardBias,
                                 zone == TIME_ZONE_ID_DAYLIGHT);
  }
}

}  // namespace handodds
