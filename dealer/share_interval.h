#ifndef HANDODDS_DEALER_SHARE_INTERVAL_H_
#define HANDODDS_DEALER_SHARE_INTERVAL_H_

// How sure a share of dealt openings is: the 99.9% Wilson score interval.
// Wilson's rather than the normal approximation's because it stays inside
// [0, 1] and keeps its coverage for shares near 0 and 1, where a player's
// rare combinations lie; Clopper-Pearson's would need the beta
// distribution's quantiles, which no platform computes alike.

#include <cstdint>

namespace handodds {

// The normal quantile of 0.9995, for a two-sided 99.9% interval.
inline constexpr double kWilsonZ = 3.2905267314918945;

struct ShareInterval {
  double low = 0;
  double high = 1;
};

// The interval of `hits` in `trials`. The arithmetic is IEEE double
// addition, multiplication, division and a square root, each rounded once
// (the library is built without contracting them into fused
// multiply-adds), so the bounds are the same bits on every platform.
// Requires hits <= trials and trials >= 1.
ShareInterval wilson_interval(uint64_t hits, uint64_t trials);

}  // namespace handodds

#endif  // HANDODDS_DEALER_SHARE_INTERVAL_H_
