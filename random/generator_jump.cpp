#include "random/generator_jump.h"

namespace handodds {

GeneratorJump generator_jump(uint64_t steps) {
  // Square-and-multiply over the step's own jump: the jump of 2^i steps is
  // the jump of 2^(i-1) steps applied twice.
  GeneratorJump total;
  GeneratorJump power{RandomSource::kMultiplier, RandomSource::kIncrement};
  while (steps != 0) {
    if (steps & 1u) {
      total.add = total.add * power.mul + power.add;
      total.mul *= power.mul;
    }
    power.add = power.add * power.mul + power.add;
    power.mul *= power.mul;
    steps >>= 1;
  }
  return total;
}

uint32_t steps_between(uint32_t from, uint32_t to) {
  // The low i + 1 bits of the state repeat every 2^(i+1) steps and no
  // sooner, so a jump of 2^i steps keeps the low i bits and flips bit i:
  // the count is read a bit at a time, lowest first.
  uint32_t steps = 0;
  GeneratorJump power{RandomSource::kMultiplier, RandomSource::kIncrement};
  for (int bit = 0; bit < 32; ++bit) {
    if (((from ^ to) >> bit) & 1u) {
      from = power.apply(from);
      steps |= uint32_t{1} << bit;
    }
    power.add = power.add * power.mul + power.add;
    power.mul *= power.mul;
  }
  return steps;
}

}  // namespace handodds
