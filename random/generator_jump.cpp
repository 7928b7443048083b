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

}  // namespace handodds
