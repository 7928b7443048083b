#include "simulation/fast_engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HANDODDS_HAVE_AVX2_PATH 1
#else
#define HANDODDS_HAVE_AVX2_PATH 0
#endif

namespace handodds {
namespace {

constexpr uint32_t kA = RandomSource::kMultiplier;
constexpr uint32_t kC = RandomSource::kIncrement;

// The generator k steps at once: state(n + k) = mul[k - 1] * state(n) +
// add[k - 1], for k = 1..32.
struct StepTable {
  uint32_t mul[32];
  uint32_t add[32];
};

constexpr StepTable make_step_table() {
  StepTable t{};
  uint32_t m = 1, a = 0;
  for (int i = 0; i < 32; ++i) {
    m = m * kA;
    a = a * kA + kC;
    t.mul[i] = m;
    t.add[i] = a;
  }
  return t;
}

constexpr StepTable kSteps = make_step_table();

// The remainder of a 15-bit value by the deck size without a division: with
// l the bits the deck size needs, floor(v / n) = (v * m) >> (15 + l) for
// every v below 32768 when m = ceil(2^(15 + l) / n), and v * m stays below
// 2^31, so 32-bit lanes suffice.
struct Divider {
  explicit Divider(int32_t deck_size) : n(static_cast<uint32_t>(deck_size)) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    shift = 15 + bits;
    m = ((1u << shift) + n - 1) / n;
  }
  uint32_t remainder(uint32_t v) const { return v - ((v * m) >> shift) * n; }

  uint32_t n;
  uint32_t m;
  int shift;
};

void generate_scalar(uint32_t& state, const Divider& d, uint8_t* out,
                     size_t count) {
  uint32_t s = state;
  for (size_t i = 0; i < count; ++i) {
    s = s * kA + kC;
    out[i] = static_cast<uint8_t>(d.remainder((s >> 16) & 0x7FFFu));
  }
  state = s;
}

#if HANDODDS_HAVE_AVX2_PATH
// Four vectors of eight lanes hold the states of the next 32 values in the
// stream's order; each advances 32 steps at a time, so the four chains of
// multiplications run side by side.
__attribute__((target("avx2"))) void generate_avx2(uint32_t& state,
                                                   const Divider& d,
                                                   uint8_t* out, size_t count) {
  const size_t whole = count - count % 32;
  if (whole > 0) {
    const __m256i s = _mm256_set1_epi32(static_cast<int>(state));
    __m256i x[4];
    for (int v = 0; v < 4; ++v) {
      const __m256i mul = _mm256_loadu_si256(
          reinterpret_cast<const __m256i*>(kSteps.mul + 8 * v));
      const __m256i add = _mm256_loadu_si256(
          reinterpret_cast<const __m256i*>(kSteps.add + 8 * v));
      x[v] = _mm256_add_epi32(_mm256_mullo_epi32(s, mul), add);
    }
    const __m256i mul32 = _mm256_set1_epi32(static_cast<int>(kSteps.mul[31]));
    const __m256i add32 = _mm256_set1_epi32(static_cast<int>(kSteps.add[31]));
    const __m256i mask = _mm256_set1_epi32(0x7FFF);
    const __m256i magic = _mm256_set1_epi32(static_cast<int>(d.m));
    const __m256i n = _mm256_set1_epi32(static_cast<int>(d.n));
    const __m128i shift = _mm_cvtsi32_si128(d.shift);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    uint32_t last = state;
    for (size_t i = 0; i < whole; i += 32) {
      __m256i r[4];
      for (int v = 0; v < 4; ++v) {
        const __m256i value =
            _mm256_and_si256(_mm256_srli_epi32(x[v], 16), mask);
        const __m256i q =
            _mm256_srl_epi32(_mm256_mullo_epi32(value, magic), shift);
        r[v] = _mm256_sub_epi32(value, _mm256_mullo_epi32(q, n));
      }
      last = static_cast<uint32_t>(_mm256_extract_epi32(x[3], 7));
      for (int v = 0; v < 4; ++v) {
        x[v] = _mm256_add_epi32(_mm256_mullo_epi32(x[v], mul32), add32);
      }
      // The packs interleave 128-bit halves; the permutation puts the
      // 32 bytes back into the stream's order.
      const __m256i words01 = _mm256_packus_epi32(r[0], r[1]);
      const __m256i words23 = _mm256_packus_epi32(r[2], r[3]);
      const __m256i bytes = _mm256_permutevar8x32_epi32(
          _mm256_packus_epi16(words01, words23), order);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    }
    state = last;
  }
  generate_scalar(state, d, out + whole, count - whole);
}
#endif

bool cpu_has_avx2() {
#if HANDODDS_HAVE_AVX2_PATH
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

void generate(uint32_t& state, const Divider& d, uint8_t* out, size_t count,
              bool vector) {
#if HANDODDS_HAVE_AVX2_PATH
  if (vector) {
    generate_avx2(state, d, out, count);
    return;
  }
#endif
  (void)vector;
  generate_scalar(state, d, out, count);
}

// The card indices of the stream from some position on, generated ahead in
// blocks. Positions count values from the batch's first draw.
class CardStream {
 public:
  static constexpr size_t kBlock = 4096;
  // A trial starts only with this many values ready, which covers the
  // opening hand's eight-byte read and every trial without a rejection.
  static constexpr size_t kMargin = 64;

  CardStream(const Divider& d, bool vector) : divider_(d), vector_(vector) {}

  // Starts at `position`, where the generator's state is `state`.
  void reset(uint32_t state, uint64_t position) {
    state_ = state;
    base_ = position;
    head_ = tail_ = 0;
  }

  uint64_t position() const { return base_ + head_; }
  void ensure_margin() {
    if (tail_ - head_ < kMargin) refill();
  }
  const uint8_t* head() const { return buf_ + head_; }
  void skip(size_t k) { head_ += k; }
  uint8_t take() {
    if (head_ == tail_) refill();
    return buf_[head_++];
  }

 private:
  void refill() {
    const size_t left = tail_ - head_;
    std::memmove(buf_, buf_ + head_, left);
    base_ += head_;
    head_ = 0;
    generate(state_, divider_, buf_ + left, kBlock, vector_);
    tail_ = left + kBlock;
  }

  const Divider divider_;
  const bool vector_;
  uint32_t state_ = 0;
  uint64_t base_ = 0;
  size_t head_ = 0;
  size_t tail_ = 0;
  uint8_t buf_[kBlock + kMargin];
};

// Trials counted by how many target cards they dealt, 0..6.
struct Counts {
  uint64_t by_targets[7] = {};

  void add(const Counts& o) {
    for (int i = 0; i < 7; ++i) by_targets[i] += o.by_targets[i];
  }
  void subtract(const Counts& o) {
    for (int i = 0; i < 7; ++i) by_targets[i] -= o.by_targets[i];
  }
};

// Whether any two of the low six bytes of `x` are equal (the top two bytes
// must be zero). For each distance k the bytes k apart are xored and a zero
// byte looked for; the borrow of that test can only spill upwards from a
// byte that really is zero, so the answer is exact.
inline bool has_repeat_in_six(uint64_t x) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t found = 0;
  for (int k = 1; k <= 5; ++k) {
    const uint64_t y = x ^ (x >> (8 * k));
    const uint64_t pairs = kHigh & ((1ull << (8 * (6 - k))) - 1);
    found |= (y - kOnes) & ~y & pairs;
  }
  return found != 0;
}

// Deals trials by the rules. A draw is rejected exactly when its card came up
// earlier in the same trial, so a trial is its values up to the sixth (or,
// with the extra draw, the ninth) distinct card. Most trials are six distinct
// values and no extra draw, settled from one eight-byte read; the rest are
// dealt value by value. Small decks keep the cards seen in one 64-bit mask,
// larger ones in per-card stamps.
template <bool kSmallDeck>
class Dealer {
 public:
  Dealer(int32_t deck_size, int32_t target_count)
      : target_count_(static_cast<uint32_t>(target_count)) {
    std::memset(kind_, 0, sizeof kind_);
    std::memset(stamp_, 0, sizeof stamp_);
    for (int32_t c = 0; c < deck_size; ++c) {
      if (c < target_count) kind_[c] = kTargetKind;
      if (c == target_count) kind_[c] = kExtraDrawKind;
    }
  }

  // Deals the trial that starts at the stream's head, which must have
  // CardStream::kMargin values ready; returns its target count.
  int deal(CardStream& s) {
    const uint8_t* p = s.head();
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if (!has_repeat_in_six(x & 0xFFFFFFFFFFFFull)) {
      const int sum = kind_[p[0]] + kind_[p[1]] + kind_[p[2]] + kind_[p[3]] +
                      kind_[p[4]] + kind_[p[5]];
      // Exactly kExtraDrawKind: the extra-draw card and no target card.
      if (sum != kExtraDrawKind) {
        s.skip(kOpeningHandSize);
        return sum & 7;
      }
    }
    return deal_value_by_value(s);
  }

  // Deals up to `max_trials` trials, stopping before a trial that would
  // start at or past `stop_at`; adds them to `counts`, returns how many.
  int64_t run(CardStream& s, int64_t max_trials, uint64_t stop_at,
              Counts& counts) {
    int64_t done = 0;
    while (done < max_trials) {
      // Up to 511 trials are counted in 9-bit fields of one register.
      const int64_t chunk = std::min<int64_t>(max_trials - done, 511);
      uint64_t packed = 0;
      int64_t i = 0;
      for (; i < chunk; ++i) {
        s.ensure_margin();
        if (s.position() >= stop_at) break;
        packed += 1ull << (9 * deal(s));
      }
      for (int t = 0; t < 7; ++t) {
        counts.by_targets[t] += (packed >> (9 * t)) & 511u;
      }
      done += i;
      if (i < chunk) break;
    }
    return done;
  }

 private:
  static constexpr int kTargetKind = 1;
  static constexpr int kExtraDrawKind = 8;

  // Cards accepted so far in one trial.
  struct SmallSeen {
    uint64_t mask = 0;
    uint32_t add(uint32_t c) {
      const uint64_t bit = 1ull << c;
      const uint32_t fresh = (mask & bit) == 0;
      mask |= bit;
      return fresh;
    }
  };
  struct StampSeen {
    uint32_t* stamp;
    uint32_t trial;
    uint32_t add(uint32_t c) {
      const uint32_t fresh = stamp[c] != trial;
      stamp[c] = trial;
      return fresh;
    }
  };

  // The whole trial from its first value, without branches on the cards.
  int deal_value_by_value(CardStream& s) {
    std::conditional_t<kSmallDeck, SmallSeen, StampSeen> seen;
    if constexpr (!kSmallDeck) {
      seen.stamp = stamp_;
      seen.trial = ++trial_stamp_;
    }
    uint32_t cards = 0, targets = 0, extra_draw = 0;
    while (cards < kOpeningHandSize) {
      const uint32_t c = s.take();
      const uint32_t fresh = seen.add(c);
      cards += fresh;
      targets += fresh & (c < target_count_);
      extra_draw |= fresh & (c == target_count_);
    }
    if (targets == 0 && extra_draw) {
      while (cards < kHandSlots) {
        const uint32_t c = s.take();
        const uint32_t fresh = seen.add(c);
        cards += fresh;
        targets += fresh & (c < target_count_);
      }
    }
    return static_cast<int>(targets);
  }

  const uint32_t target_count_;
  uint8_t kind_[256];
  uint32_t stamp_[256];
  // One stamp per trial dealt value by value; a batch deals fewer than 2^32.
  uint32_t trial_stamp_ = 0;
};

// What the two threads share. Everything is allocated before any trial is
// dealt.
struct Meeting {
  Meeting(const EngineOptions& o, int64_t trial_count)
      : start(static_cast<size_t>(o.recorded_starts)),
        result(static_cast<size_t>(o.recorded_starts)) {
    const int64_t cap = trial_count + o.recorded_starts;
    checkpoints.reserve(static_cast<size_t>(cap / o.checkpoint_trials + 4));
  }

  struct Checkpoint {
    int64_t trials;
    uint64_t position;
    Counts counts;
  };

  // Where the second thread's first trials start, and what they dealt.
  std::vector<uint64_t> start;
  std::vector<uint8_t> result;
  std::atomic<int32_t> recorded{0};
  // The second thread's first position, once it has chosen it.
  std::atomic<uint64_t> second_start{std::numeric_limits<uint64_t>::max()};
  // How many trials the second thread must deal in all, once known.
  std::atomic<int64_t> limit{-1};
  std::atomic<bool> abandon{false};
  // The second thread's own bookkeeping, read after it has been joined.
  std::vector<Checkpoint> checkpoints;
  Counts second_counts;
  uint64_t second_end = 0;
  bool rolled_back = false;
};

int64_t recorded_prefix(const Meeting& m, int32_t r, Counts& counts) {
  for (int32_t i = 0; i < r; ++i) ++counts.by_targets[m.result[i]];
  return r;
}

// The second thread: from a point of the stream ahead of the first, it deals
// trials whose starts it records, so that the first thread can tell where
// the two chains of trials become one; from there on its trials are the
// batch's own. It cannot know how many it needs until the first thread has
// met it, so it goes on speculatively and keeps checkpoints to step back to
// if it went too far.
template <bool kSmallDeck>
void second_thread(Meeting& m, const EngineOptions& o, const Divider& d,
                   int32_t deck_size, int32_t target_count, int64_t trial_count,
                   uint32_t first_state) {
  Dealer<kSmallDeck> dealer(deck_size, target_count);
  CardStream s(d, o.vector_generator);

  // A sample of the batch's own first trials tells how many values a trial
  // takes on average, and so where the second half of the batch begins.
  s.reset(first_state, 0);
  Counts unused;
  const int64_t pilot =
      dealer.run(s, std::min<int64_t>(std::max(o.pilot_trials, 1), trial_count),
                 std::numeric_limits<uint64_t>::max(), unused);
  const uint64_t pilot_values = s.position();
  const int64_t ahead = pilot + (trial_count - pilot) * o.split_per_1024 / 1024;
  const uint64_t begin = pilot_values * static_cast<uint64_t>(ahead) /
                         static_cast<uint64_t>(pilot);
  s.reset(advance_state(first_state, begin), begin);
  m.second_start.store(begin, std::memory_order_release);

  Counts c;
  int64_t done = 0;
  m.checkpoints.push_back({0, begin, c});
  for (int32_t i = 0; i < o.recorded_starts; ++i) {
    if ((i & 63) == 0 && (m.abandon.load(std::memory_order_relaxed) ||
                          m.limit.load(std::memory_order_relaxed) >= 0)) {
      break;
    }
    s.ensure_margin();
    m.start[i] = s.position();
    const int r = dealer.deal(s);
    m.result[i] = static_cast<uint8_t>(r);
    ++c.by_targets[r];
    ++done;
    m.recorded.store(i + 1, std::memory_order_release);
  }

  const int64_t cap = trial_count + o.recorded_starts;
  for (;;) {
    if (m.abandon.load(std::memory_order_acquire)) return;
    const int64_t limit = m.limit.load(std::memory_order_acquire);
    if (limit >= 0) {
      if (done > limit) {
        size_t i = m.checkpoints.size();
        while (m.checkpoints[i - 1].trials > limit) --i;
        const Meeting::Checkpoint& back = m.checkpoints[i - 1];
        s.reset(advance_state(first_state, back.position), back.position);
        c = back.counts;
        done = back.trials;
        m.rolled_back = true;
      }
      dealer.run(s, limit - done, std::numeric_limits<uint64_t>::max(), c);
      break;
    }
    if (done >= cap) {
      std::this_thread::yield();
      continue;
    }
    s.ensure_margin();
    m.checkpoints.push_back({done, s.position(), c});
    done += dealer.run(s, std::min<int64_t>(o.checkpoint_trials, cap - done),
                       std::numeric_limits<uint64_t>::max(), c);
  }
  m.second_counts = c;
  m.second_end = s.position();
}

BatchTallies to_tallies(int32_t trial_count, const Counts& c) {
  BatchTallies t;
  t.trial_count = trial_count;
  for (int n = 1; n <= 6; ++n) {
    t.exactly[n - 1] = static_cast<int32_t>(c.by_targets[n]);
    t.at_least_one += t.exactly[n - 1];
  }
  return t;
}

template <bool kSmallDeck>
BatchTallies run(int32_t deck_size, int32_t target_count, int32_t trial_count,
                 RandomSource& rng, const EngineOptions& o,
                 EngineReport& report) {
  const Divider d(deck_size);
  const uint32_t first_state = rng.state;
  Dealer<kSmallDeck> dealer(deck_size, target_count);
  CardStream s(d, o.vector_generator);
  s.reset(first_state, 0);
  Counts c;
  constexpr uint64_t kNowhere = std::numeric_limits<uint64_t>::max();

  const bool parallel = o.threads >= 2 && trial_count >= o.min_parallel_trials;
  if (!parallel) {
    dealer.run(s, trial_count, kNowhere, c);
    rng.state = advance_state(first_state, s.position());
    return to_tallies(trial_count, c);
  }

  Meeting m(o, trial_count);
  std::thread second;
  try {
    second = std::thread(second_thread<kSmallDeck>, std::ref(m), std::cref(o),
                         std::cref(d), deck_size, target_count,
                         static_cast<int64_t>(trial_count), first_state);
  } catch (const std::system_error&) {
    dealer.run(s, trial_count, kNowhere, c);
    rng.state = advance_state(first_state, s.position());
    return to_tallies(trial_count, c);
  }
  report.parallel = true;

  // Until the second thread's start is known, deal in slices and look again.
  int64_t done = 0;
  while (done < trial_count) {
    const uint64_t begin = m.second_start.load(std::memory_order_acquire);
    if (begin != kNowhere) {
      done += dealer.run(s, trial_count - done, begin, c);
      break;
    }
    done +=
        dealer.run(s, std::min<int64_t>(trial_count - done, 4096), kNowhere, c);
  }

  // From the second thread's start on, each trial start is looked up among
  // the ones it recorded; the first common start joins the two chains.
  bool met = false;
  int32_t r = 0;
  while (done < trial_count) {
    s.ensure_margin();
    const uint64_t here = s.position();
    bool exhausted = false;
    for (;;) {
      const int32_t ready = m.recorded.load(std::memory_order_acquire);
      while (r < ready && m.start[r] < here) ++r;
      if (r < ready) break;
      if (ready == o.recorded_starts) {
        exhausted = true;
        break;
      }
      std::this_thread::yield();
    }
    if (exhausted) break;
    if (m.start[r] == here) {
      met = true;
      break;
    }
    ++c.by_targets[dealer.deal(s)];
    ++done;
  }

  if (met) {
    m.limit.store(r + (trial_count - done), std::memory_order_release);
    second.join();
    Counts before;
    recorded_prefix(m, r, before);
    c.add(m.second_counts);
    c.subtract(before);
    rng.state = advance_state(first_state, m.second_end);
    report.met = true;
    report.rolled_back = m.rolled_back;
    return to_tallies(trial_count, c);
  }
  m.abandon.store(true, std::memory_order_release);
  dealer.run(s, trial_count - done, kNowhere, c);
  second.join();
  rng.state = advance_state(first_state, s.position());
  return to_tallies(trial_count, c);
}

}  // namespace

bool vector_generator_supported() { return cpu_has_avx2(); }

EngineOptions default_engine_options() {
  EngineOptions o;
  o.threads = static_cast<int>(std::thread::hardware_concurrency());
  o.vector_generator = vector_generator_supported();
  return o;
}

uint32_t advance_state(uint32_t state, uint64_t steps) {
  uint32_t mul = 1, add = 0;
  uint32_t step_mul = kA, step_add = kC;
  while (steps != 0) {
    if (steps & 1u) {
      mul *= step_mul;
      add = add * step_mul + step_add;
    }
    step_add = step_add * step_mul + step_add;
    step_mul *= step_mul;
    steps >>= 1;
  }
  return mul * state + add;
}

void generate_card_indices(uint32_t& state, int32_t deck_size, uint8_t* out,
                           size_t count, bool vector) {
  generate(state, Divider(deck_size), out, count,
           vector && vector_generator_supported());
}

BatchTallies run_batch_with(int32_t deck_size, int32_t target_count,
                            int32_t trial_count, RandomSource& rng,
                            const EngineOptions& options,
                            EngineReport* report) {
  EngineReport unused;
  EngineReport& r = report ? *report : unused;
  r = EngineReport{};
  if (trial_count <= 0) {
    BatchTallies t;
    t.trial_count = trial_count;
    return t;
  }
  EngineOptions o = options;
  o.vector_generator = o.vector_generator && vector_generator_supported();
  if (deck_size <= 64) {
    return run<true>(deck_size, target_count, trial_count, rng, o, r);
  }
  return run<false>(deck_size, target_count, trial_count, rng, o, r);
}

}  // namespace handodds
