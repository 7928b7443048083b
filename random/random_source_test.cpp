/*
 * Pins the generator's arithmetic to literal states and outputs, then checks two consequences of
 * it: equal seeds replay equal sequences, and the low output bit has a short period.
 */
#include "random/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace handodds {
namespace {

std::vector<int> take(RandomSource& rng, int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(rng.next());
  return values;
}

TEST(RandomSourceTest, StartsInTheStateOfSeedOne) {
  RandomSource rng;
  EXPECT_EQ(rng.state, 22695478u);
}

TEST(RandomSourceTest, KnownSequences) {
  struct Case {
    uint32_t seed;
    uint32_t state_after_seed;
    std::vector<int> first_values;
  };
  // Seeding with 0 steps to state 1, the value seed 1 starts from, so after 346 its row repeats
  // the first row: 130, 10982, 1090.
  const Case cases[] = {
      {1u,
       22695478u,
       {130, 10982, 1090, 11656, 7117, 17595, 6415, 22948, 31126, 9004}},
      {0u, 1u, {346, 130, 10982, 1090}},
      {4294967295u, 4272271820u, {561, 22046, 20874, 23292}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    RandomSource rng;
    rng.seed(c.seed);
    EXPECT_EQ(rng.state, c.state_after_seed);
    EXPECT_EQ(take(rng, static_cast<int>(c.first_values.size())),
              c.first_values);
  }
}

TEST(RandomSourceTest, ReseedingRestartsTheSequence) {
  RandomSource rng;
  rng.seed(12345u);
  std::vector<int> first = take(rng, 50);
  rng.seed(12345u);
  EXPECT_EQ(take(rng, 50), first);
}

// The lowest output bit is state bit 16. Carries only move upwards, so it depends on the low 17
// state bits alone, which repeat every 2^17 = 131072 steps.
TEST(RandomSourceTest, LowestBitRepeatsEvery131072Draws) {
  RandomSource rng;
  rng.seed(987654321u);
  std::vector<int> bits;
  for (int i = 0; i < 131072 * 2; ++i) bits.push_back(rng.next() & 1);
  for (int i = 0; i < 131072; ++i) ASSERT_EQ(bits[i], bits[i + 131072]) << i;
}

}  // namespace
}  // namespace handodds
