#include "random/clock_seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "random/local_clock.h"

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

// Readings as Windows gives them under Wine in each zone at two instants:
// 2006-07-04 14:01:18 UTC (1152021678) and 2007-01-05 12:26:40 UTC
// (1168000000). The bias is minutes west of UTC; daylight saving takes off
// one more hour.
TEST(LocalClockFromBiasTest, WindowsReadingsGiveTheInstant) {
  struct Case {
    const char* what;
    int y, mo, d, h, mi, s;
    int32_t bias, standard_bias;
    bool daylight;
    uint32_t seed;
  };
  const Case cases[] = {
      {"Tokyo", 2006, 7, 4, 23, 1, 18, -540, 0, false, 1152021678u},
      {"UTC", 2006, 7, 4, 14, 1, 18, 0, 0, false, 1152021678u},
      {"New York in summer", 2006, 7, 4, 10, 1, 18, 300, 0, true, 1152021678u},
      {"New York in winter", 2007, 1, 5, 7, 26, 40, 300, 0, false, 1168000000u},
      {"Kathmandu", 2006, 7, 4, 19, 46, 18, -345, 0, false, 1152021678u},
      {"St. John's in summer", 2006, 7, 4, 11, 31, 18, 210, 0, true,
       1152021678u},
      {"Chatham in summer", 2007, 1, 6, 2, 11, 40, -765, 0, true, 1168000000u},
      {"a standard bias of its own", 2006, 7, 5, 0, 1, 18, -540, -60, false,
       1152021678u},
      {"Tokyo at the epoch", 1970, 1, 1, 9, 0, 0, -540, 0, false,
       kOutOfRangeSeed},
      {"Tokyo one second after", 1970, 1, 1, 9, 0, 1, -540, 0, false, 1u},
      {"after 2038", 2038, 1, 19, 3, 14, 8, 0, 0, false, kOutOfRangeSeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(seed_from_local_clock(
                  local_clock_from_bias(c.y, c.mo, c.d, c.h, c.mi, c.s, c.bias,
                                        c.standard_bias, c.daylight)),
              c.seed);
  }
}

// Sets TZ for one test and puts the old value back afterwards.
class TimeZoneTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("TZ");
    had_tz_ = saved != nullptr;
    if (had_tz_) saved_tz_ = saved;
  }
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void use_zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  bool had_tz_ = false;
  std::string saved_tz_;
};

// Where daylight saving moves the clock by a whole hour, the seed is the
// count of seconds of the instant itself, in every zone.
TEST_F(TimeZoneTest, SeedIsTheInstantInEveryZone) {
  const int64_t instants[] = {1152021678, 1700000000, 2147483647};
  for (const char* tz :
       {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0",
        "AEST-10AEDT,M10.1.0,M4.1.0/3", "NPT-5:45", "Asia/Tokyo",
        "America/New_York", "Europe/Berlin", "Australia/Sydney"}) {
    use_zone(tz);
    for (int64_t now : instants) {
      EXPECT_EQ(clock_seed_at(now), static_cast<uint32_t>(now))
          << tz << " at " << now;
    }
  }
}

TEST_F(TimeZoneTest, RangeOfTheCountAndOfTheLocalYear) {
  struct Case {
    const char* tz;
    int64_t now;
    uint32_t seed;
  };
  const Case cases[] = {
      {"JST-9", 0, kOutOfRangeSeed},  // the epoch itself
      {"JST-9", 1, 1u},
      {"UTC0", -1, kOutOfRangeSeed},
      {"UTC0", 2147483647, 2147483647u},
      {"UTC0", 2147483648, kOutOfRangeSeed},  // past 2038-01-19 03:14:07
      {"UTC0", 4102444800, kOutOfRangeSeed},  // 2100
      {"EST5EDT,M3.2.0,M11.1.0", 3600, kOutOfRangeSeed},  // local 1969
      {"EST5EDT,M3.2.0,M11.1.0", 18000, 18000u},          // local 1970
  };
  for (const Case& c : cases) {
    use_zone(c.tz);
    EXPECT_EQ(clock_seed_at(c.now), c.seed) << c.tz << " at " << c.now;
  }
}

// Daylight saving always takes off exactly one hour, so in a zone whose
// clocks move by half an hour the seed lies half an hour before the
// instant while daylight saving is in effect.
TEST_F(TimeZoneTest, DaylightSavingTakesOffExactlyOneHour) {
  use_zone("LHST-10:30LHDT-11,M10.1.0,M4.1.0");
  const int64_t january = 1704110400;  // 2024-01-01 12:00 UTC, summer there
  const int64_t july = 1719835200;     // 2024-07-01 12:00 UTC, winter there
  EXPECT_EQ(clock_seed_at(january), static_cast<uint32_t>(january - 1800));
  EXPECT_EQ(clock_seed_at(july), static_cast<uint32_t>(july));
}

TEST_F(TimeZoneTest, ClockSeedReadsTheClock) {
  use_zone("JST-9");
  const time_t before = time(nullptr);
  const uint32_t seed = clock_seed();
  const time_t after = time(nullptr);
  EXPECT_GE(seed, static_cast<uint32_t>(before));
  EXPECT_LE(seed, static_cast<uint32_t>(after));
}

}  // namespace
}  // namespace handodds
