#include "dealer/share_interval.h"

#include <cmath>

namespace handodds {

ShareInterval wilson_interval(uint64_t hits, uint64_t trials) {
  // (k + z^2/2) / (n + z^2) +- z / (n + z^2) * sqrt(k (n - k) / n + z^2/4),
  // written in counts so that nothing is lost to a share near 0 or 1.
  const double z2 = kWilsonZ * kWilsonZ;
  const double n = static_cast<double>(trials);
  const double k = static_cast<double>(hits);
  const double misses = static_cast<double>(trials - hits);
  const double scale = n + z2;
  const double centre = (k + z2 / 2) / scale;
  const double spread = kWilsonZ / scale * std::sqrt(k * misses / n + z2 / 4);
  ShareInterval interval;
  interval.low = hits == 0 ? 0.0 : std::fmax(0.0, centre - spread);
  interval.high = hits == trials ? 1.0 : std::fmin(1.0, centre + spread);
  return interval;
}

}  // namespace handodds
