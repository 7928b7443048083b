#include "random/clock_seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace handodds {
namespace {

constexpr int64_t kTokyo = 9 * 3600;

LocalClock local(int64_t y, int mo, int d, int h, int mi, int s,
                 int64_t offset = kTokyo, bool dst = false) {
  return LocalClock{y, mo, d, h, mi, s, offset, dst};
}

TEST(SeedFromLocalClockTest, Table) {
  struct Case {
    const char* what;
    LocalClock clock;
    uint32_t seed;
  };
  const Case cases[] = {
      {"Tokyo 2006-07-04 23:01:18", local(2006, 7, 4, 23, 1, 18), 1152021678u},
      {"Tokyo at the epoch", local(1970, 1, 1, 9, 0, 0), kOutOfRangeSeed},
      {"Tokyo one second after", local(1970, 1, 1, 9, 0, 1), 1u},
      {"UTC at the last second", local(2038, 1, 19, 3, 14, 7, 0), 2147483647u},
      {"UTC one second later", local(2038, 1, 19, 3, 14, 8, 0),
       kOutOfRangeSeed},
      {"local year before 1970 with a count in range",
       local(1969, 12, 31, 23, 0, 0, -2 * 3600), kOutOfRangeSeed},
      {"local year after 2038", local(2039, 1, 1, 0, 0, 0, 14 * 3600),
       kOutOfRangeSeed},
      {"west of UTC", local(2000, 1, 1, 0, 0, 0, -5 * 3600), 946702800u},
      {"daylight saving takes one more hour",
       local(2000, 7, 1, 13, 0, 0, 3600, true),
       946684800u + 182 * 86400u + 11 * 3600u},
      {"leap day", local(2024, 2, 29, 0, 0, 0, 0), 1709164800u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(seed_from_local_clock(c.clock), c.seed);
  }
}

// The seed is the count of whole seconds for the present moment, whatever
// the zone, as long as daylight saving moves the clock by a whole hour.
TEST(ClockSeedTest, MatchesTheSystemClockInSeveralZones) {
  const char* saved = std::getenv("TZ");
  const std::string saved_tz = saved ? saved : "";
  for (const char* tz : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0",
                         "AEST-10AEDT,M10.1.0,M4.1.0/3", "NPT-5:45"}) {
    SCOPED_TRACE(tz);
    setenv("TZ", tz, 1);
    tzset();
    const time_t before = time(nullptr);
    const uint32_t seed = clock_seed();
    const time_t after = time(nullptr);
    EXPECT_GE(seed, static_cast<uint32_t>(before));
    EXPECT_LE(seed, static_cast<uint32_t>(after));
  }
  if (saved) {
    setenv("TZ", saved_tz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace handodds
