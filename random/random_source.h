#ifndef HANDODDS_RANDOM_RANDOM_SOURCE_H_
#define HANDODDS_RANDOM_RANDOM_SOURCE_H_

#include <cstdint>

namespace handodds {

// The one pseudo-random generator behind every card draw: a linear
// congruential generator over a 32-bit state that hands out 15-bit values.
// Its exact arithmetic fixes every draw, and so every report, for a seed.
class RandomSource {
 public:
  static constexpr uint32_t kMultiplier = 22695477u;
  static constexpr uint32_t kIncrement = 1u;

  // Starts as if seeded with 1; every batch reseeds before its first draw.
  RandomSource() { seed(1); }

  // Sets the state to `s` and throws the first value away, so the first
  // value a caller sees is the second step from `s`.
  void seed(uint32_t s) {
    state = s;
    next();
  }

  // Advances one step and returns bits 16 to 30 of the new state (0..32767).
  int next() {
    state = state * kMultiplier + kIncrement;
    return static_cast<int>((state >> 16) & 0x7FFFu);
  }

  uint32_t state;
};

}  // namespace handodds

#endif  // HANDODDS_RANDOM_RANDOM_SOURCE_H_
