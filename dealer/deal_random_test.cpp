#include "dealer/deal_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace handodds {
namespace {

TEST(DealRandom, Xoshiro256MatchesTheReferenceOutputs) {
  // The reference implementation's first values from the state 1, 2, 3, 4.
  Xoshiro256 g(1, 2, 3, 4);
  const uint64_t expected[] = {11520u,
                               0u,
                               1509978240u,
                               1215971899390074240u,
                               1216172134540287360u,
                               607988272756665600u,
                               16172922978634559625u,
                               8476171486693032832u,
                               10595114339597558777u,
                               2904607092377533576u};
  for (const uint64_t value : expected) EXPECT_EQ(g.next(), value);
}

TEST(DealRandom, SplitMix64MatchesTheReferenceOutputs) {
  SplitMix64 s(1234567);
  const uint64_t expected[] = {6457827717110365317u, 3203168211198807973u,
                               9817491932198370423u, 4593380528125082431u,
                               16408922859458223821u};
  for (const uint64_t value : expected) EXPECT_EQ(s.next(), value);
}

TEST(DealRandom, StreamsAreFixedAndApart) {
  // A stream's first value is part of what every dealt figure rests on.
  EXPECT_EQ(Xoshiro256::stream(1, 0).next(), Xoshiro256::stream(1, 0).next());
  std::vector<uint64_t> firsts;
  for (uint64_t seed = 0; seed < 3; ++seed) {
    for (uint64_t stream = 0; stream < 3; ++stream) {
      firsts.push_back(Xoshiro256::stream(seed, stream).next());
    }
  }
  for (size_t i = 0; i < firsts.size(); ++i) {
    for (size_t j = i + 1; j < firsts.size(); ++j) {
      EXPECT_NE(firsts[i], firsts[j]) << i << " " << j;
    }
  }
}

TEST(DealRandom, ReductionAcceptsAsManyValuesForEveryResult) {
  // Every 16-bit value reduced below every bound up to 300: each result
  // takes exactly floor(2^16 / bound) of them, the rest are refused. The
  // 32-bit reduction the dealer uses is the same code at another width.
  for (uint32_t bound = 1; bound <= 300; ++bound) {
    std::vector<uint32_t> hits(bound, 0);
    uint32_t refused = 0;
    for (uint32_t x = 0; x < 65536; ++x) {
      uint16_t r = 0;
      if (reduce_below<uint16_t, uint32_t>(static_cast<uint16_t>(x),
                                           static_cast<uint16_t>(bound), r)) {
        ASSERT_LT(r, bound);
        ++hits[r];
      } else {
        ++refused;
      }
    }
    for (uint32_t r = 0; r < bound; ++r) {
      ASSERT_EQ(hits[r], 65536 / bound) << "bound " << bound << " result " << r;
    }
    EXPECT_EQ(refused, 65536 % bound) << bound;
  }
}

TEST(DealRandom, BelowStaysBelowAndReachesEveryValue) {
  Xoshiro256 g = Xoshiro256::stream(7, 0);
  for (const uint32_t bound : {1u, 2u, 3u, 7u, 60u, 200u}) {
    std::vector<int> seen(bound, 0);
    for (int i = 0; i < 20000; ++i) {
      const uint32_t v = g.below(bound);
      ASSERT_LT(v, bound);
      ++seen[v];
    }
    for (uint32_t v = 0; v < bound; ++v) EXPECT_GT(seen[v], 0) << bound;
  }
}

}  // namespace
}  // namespace handodds
