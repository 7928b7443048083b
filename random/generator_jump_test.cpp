#include "random/generator_jump.h"

#include <gtest/gtest.h>

#include "random/random_source.h"
#include "rule/rule.h"

namespace handodds {
namespace {

TEST(GeneratorTest, AdvanceStateJumpsLikeSteppingOneByOne) {
  for (uint32_t seed : {0u, 1u, 99u, 4294967295u}) {
    RandomSource rng;
    rng.state = seed;
    for (uint64_t steps = 0; steps < 300; ++steps) {
      ASSERT_EQ(advance_state(seed, steps), rng.state) << seed << " " << steps;
      rng.next();
    }
  }
  // The state repeats every 2^32 steps, and jumps add up, even past the
  // 32-bit range of a step count.
  const uint64_t far = (uint64_t{1} << 32) * 7 + 123456789;
  EXPECT_EQ(advance_state(42u, uint64_t{1} << 32), 42u);
  EXPECT_EQ(advance_state(42u, far), advance_state(42u, 123456789));
  EXPECT_EQ(advance_state(advance_state(42u, far), far),
            advance_state(42u, 2 * far));
}

// The steps between two states are the jump that leads from one to the
// other, for short, long and wrapping distances.
TEST(GeneratorTest, StepsBetweenStatesUndoTheJump) {
  for (uint32_t from : {0u, 1u, 2147483648u, 4294967295u, 123456789u}) {
    for (uint64_t steps :
         {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{97},
          uint64_t{1} << 31, uint64_t{4294967295u}, uint64_t{3000000001u}}) {
      EXPECT_EQ(steps_between(from, advance_state(from, steps)),
                static_cast<uint32_t>(steps))
          << from << " " << steps;
    }
  }
}

// Every one of the 32768 values, by every deck size: the remainder without a
// division must be the remainder.
TEST(GeneratorTest, CardOfEveryValueByEveryDeckSize) {
  for (uint32_t n = kMinDeckSize; n <= kMaxDeckSize; ++n) {
    const CardDivider divider(n);
    for (uint32_t v = 0; v < 32768; ++v) {
      ASSERT_EQ(divider.card(v), v % n) << n << " " << v;
    }
  }
}

}  // namespace
}  // namespace handodds
