#include "text/unicode_class.h"

#include <algorithm>

namespace handodds {

UnicodeClass unicode_class(uint32_t c) {
  constexpr uint32_t kFirst = (uint32_t{1} << 29) - 1;
  // The last run whose first code point is at most c; the table starts at 0.
  const uint32_t* end = kUnicodeRuns + kUnicodeRunCount;
  const uint32_t* run = std::upper_bound(
      kUnicodeRuns, end, c,
      [&](uint32_t value, uint32_t r) { return value < (r & kFirst); });
  return static_cast<UnicodeClass>(run[-1] >> 29);
}

}  // namespace handodds
