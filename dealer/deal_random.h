#ifndef HANDODDS_DEALER_DEAL_RANDOM_H_
#define HANDODDS_DEALER_DEAL_RANDOM_H_

// The dealer's generator: xoshiro256** seeded through splitmix64, and an
// unbiased draw below a bound by Lemire's multiply with rejection. All of it
// is integer arithmetic written out here, so a seed deals the same cards
// with every compiler, standard library and platform (the distributions of
// <random> do not promise that).

#include <cstdint>

namespace handodds {

// splitmix64: a 64-bit counter mixed into each value. Good for seeding a
// larger generator from one number.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t state) : state_(state) {}
  uint64_t next() {
    state_ += 0x9E3779B97F4A7C15u;
    return mix(state_);
  }
  // The finaliser alone: a bijection that scatters nearby inputs.
  static uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

// Lemire's reduction (2019) of a value x of `Narrow` bits to one below
// `bound`: the high half of x times bound, where the low half tells the few
// x that would favour some results; those are refused (false), and the
// caller draws again. Of the 2^bits values of x exactly floor(2^bits /
// bound) are accepted for each result. The division that sets the
// threshold is done only when the low half falls below bound, which is
// rare. Requires 1 <= bound.
template <typename Narrow, typename Wide>
inline bool reduce_below(Narrow x, Narrow bound, Narrow& result) {
  const Wide m = static_cast<Wide>(static_cast<Wide>(x) * bound);
  const Narrow low = static_cast<Narrow>(m);
  if (low < bound) {
    const Narrow threshold =
        static_cast<Narrow>(static_cast<Narrow>(Narrow{0} - bound) % bound);
    if (low < threshold) return false;
  }
  result = static_cast<Narrow>(m >> (8 * sizeof(Narrow)));
  return true;
}

class Xoshiro256 {
 public:
  // Requires a state that is not all zero.
  Xoshiro256(uint64_t a, uint64_t b, uint64_t c, uint64_t d) : s_{a, b, c, d} {}

  // The generator for stream `stream` of `seed`: its state is four values of
  // splitmix64 started from a mix of both, so that streams of one seed are
  // as unrelated as streams of different seeds (were the start the seed
  // plus a multiple of the stream, one stream's values would be the next
  // one's, a step on). splitmix64 never gives four zeros in a row.
  static Xoshiro256 stream(uint64_t seed, uint64_t stream) {
    SplitMix64 s(SplitMix64::mix(seed) ^
                 SplitMix64::mix(stream + 0x6A09E667F3BCC909u));
    const uint64_t a = s.next();
    const uint64_t b = s.next();
    const uint64_t c = s.next();
    const uint64_t d = s.next();
    return Xoshiro256(a, b, c, d);
  }

  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // A value below `bound`, every one equally likely: reduce_below on the
  // top 32 bits of each value, 32 bits wide so that a page's engine does it
  // as cheaply. Requires 1 <= bound.
  uint32_t below(uint32_t bound) {
    uint32_t result = 0;
    while (!reduce_below<uint32_t, uint64_t>(
        static_cast<uint32_t>(next() >> 32), bound, result)) {
    }
    return result;
  }
  // The same from 32 random bits given (half of a value taken before),
  // drawing afresh where they fall among the few the reduction refuses.
  uint32_t below(uint32_t bound, uint32_t bits) {
    uint32_t result = 0;
    return reduce_below<uint32_t, uint64_t>(bits, bound, result) ? result
                                                                 : below(bound);
  }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

}  // namespace handodds

#endif  // HANDODDS_DEALER_DEAL_RANDOM_H_
