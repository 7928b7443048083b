#ifndef HANDODDS_RANDOM_GENERATOR_JUMP_H_
#define HANDODDS_RANDOM_GENERATOR_JUMP_H_

// The generator seen from afar: a jump of any number of steps is one
// multiply-add, so every stretch of the stream can be started at once, and a
// 15-bit value's card index is a multiply and a shift.

#include <cstdint>

#include "random/random_source.h"

namespace handodds {

// k steps of the generator at once: state(n + k) = mul * state(n) + add.
struct GeneratorJump {
  uint32_t mul = 1;
  uint32_t add = 0;

  uint32_t apply(uint32_t state) const { return mul * state + add; }
};

// The jump of `steps` steps; steps wrap at 2^32, the generator's period.
GeneratorJump generator_jump(uint64_t steps);

// The steps from state `from` to state `to`, modulo 2^32: every state lies on
// the generator's one cycle, so there is exactly one such count.
uint32_t steps_between(uint32_t from, uint32_t to);

// The generator's state after `steps` further steps from `state`.
inline uint32_t advance_state(uint32_t state, uint64_t steps) {
  return generator_jump(steps).apply(state);
}

// One step of the generator, and the 15-bit value it hands out.
inline uint32_t next_state(uint32_t state) {
  return state * RandomSource::kMultiplier + RandomSource::kIncrement;
}
inline uint32_t value_of(uint32_t state) { return (state >> 16) & 0x7FFFu; }

// The remainder of a 15-bit value by the deck size without a division: with
// l the bits the deck size needs, floor(v / n) = (v * m) >> (15 + l) for
// every v below 32768 when m = ceil(2^(15 + l) / n), and v * m stays below
// 2^31, so 32-bit lanes suffice.
struct CardDivider {
  explicit CardDivider(uint32_t deck_size) : n(deck_size) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    shift = static_cast<uint32_t>(15 + bits);
    m = ((1u << shift) + n - 1) / n;
  }
  uint32_t card(uint32_t value) const {
    return value - ((value * m) >> shift) * n;
  }

  uint32_t n;
  uint32_t m;
  uint32_t shift;
};

}  // namespace handodds

#endif  // HANDODDS_RANDOM_GENERATOR_JUMP_H_
