#include <windows.h>

#include "random/local_clock.h"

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

// The instant in the zone's present rules: daylight saving is in effect when
// the local time lies further from UTC than the standard offset.
LocalClock local_clock_at(int64_t now) {
  constexpr int64_t kEpochFrom1601 = 11644473600;  // seconds
  ULARGE_INTEGER ticks;
  ticks.QuadPart = static_cast<ULONGLONG>(now + kEpochFrom1601) * 10000000u;
  FILETIME file_time;
  file_time.dwLowDateTime = ticks.LowPart;
  file_time.dwHighDateTime = ticks.HighPart;
  SYSTEMTIME utc;
  SYSTEMTIME local;
  TIME_ZONE_INFORMATION zone;
  LocalClock none{};  // a year of 0 lies outside every seed's range
  if (now < -kEpochFrom1601 || !FileTimeToSystemTime(&file_time, &utc)) {
    return none;
  }
  if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
    return local_clock_from_bias(utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                                 utc.wMinute, utc.wSecond, 0, 0, false);
  }
  FILETIME local_file_time;
  if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local) ||
      !SystemTimeToFileTime(&local, &local_file_time)) {
    return none;
  }
  ULARGE_INTEGER local_ticks;
  local_ticks.LowPart = local_file_time.dwLowDateTime;
  local_ticks.HighPart = local_file_time.dwHighDateTime;
  const int64_t east_minutes = (static_cast<int64_t>(local_ticks.QuadPart) -
                                static_cast<int64_t>(ticks.QuadPart)) /
                               600000000;
  const bool daylight_saving = east_minutes != -(zone.Bias + zone.StandardBias);
  return local_clock_from_bias(local.wYear, local.wMonth, local.wDay,
                               local.wHour, local.wMinute, local.wSecond,
                               zone.Bias, zone.StandardBias, daylight_saving);
}

}  // namespace handodds
