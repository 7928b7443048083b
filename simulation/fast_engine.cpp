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
// add[k - 1], for k = 1..64.
struct StepTable {
  uint32_t mul[64];
  uint32_t add[64];
};

constexpr StepTable make_step_table() {
  StepTable t{};
  uint32_t m = 1, a = 0;
  for (int i = 0; i < 64; ++i) {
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

#if HANDODDS_HAVE_AVX2_PATH
// GCC 12 warns inside its own AVX-512 headers, whose intrinsics start from
// deliberately undefined vectors.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define HANDODDS_AVX512 __attribute__((target("avx512f,avx512bw")))

// As generate_avx2, with four vectors of sixteen lanes: 64 values a round.
HANDODDS_AVX512 void generate_avx512(uint32_t& state, const Divider& d,
                                     uint8_t* out, size_t count) {
  const size_t whole = count - count % 64;
  if (whole > 0) {
    const __m512i s = _mm512_set1_epi32(static_cast<int>(state));
    __m512i x[4];
    for (int v = 0; v < 4; ++v) {
      x[v] = _mm512_add_epi32(
          _mm512_mullo_epi32(s, _mm512_loadu_si512(kSteps.mul + 16 * v)),
          _mm512_loadu_si512(kSteps.add + 16 * v));
    }
    const __m512i mul64 = _mm512_set1_epi32(static_cast<int>(kSteps.mul[63]));
    const __m512i add64 = _mm512_set1_epi32(static_cast<int>(kSteps.add[63]));
    const __m512i mask = _mm512_set1_epi32(0x7FFF);
    const __m512i magic = _mm512_set1_epi32(static_cast<int>(d.m));
    const __m512i n = _mm512_set1_epi32(static_cast<int>(d.n));
    const __m128i shift = _mm_cvtsi32_si128(d.shift);
    uint32_t last = state;
    for (size_t i = 0; i < whole; i += 64) {
      for (int v = 0; v < 4; ++v) {
        const __m512i value =
            _mm512_and_si512(_mm512_srli_epi32(x[v], 16), mask);
        const __m512i q =
            _mm512_srl_epi32(_mm512_mullo_epi32(value, magic), shift);
        const __m512i r = _mm512_sub_epi32(value, _mm512_mullo_epi32(q, n));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16 * v),
                         _mm512_cvtepi32_epi8(r));
      }
      last = static_cast<uint32_t>(
          _mm_extract_epi32(_mm512_extracti32x4_epi32(x[3], 3), 3));
      for (int v = 0; v < 4; ++v) {
        x[v] = _mm512_add_epi32(_mm512_mullo_epi32(x[v], mul64), add64);
      }
    }
    state = last;
  }
  generate_scalar(state, d, out + whole, count - whole);
}
#endif

void generate(uint32_t& state, const Divider& d, uint8_t* out, size_t count,
              VectorUnit vector) {
#if HANDODDS_HAVE_AVX2_PATH
  if (vector == VectorUnit::kAvx512) {
    generate_avx512(state, d, out, count);
    return;
  }
  if (vector == VectorUnit::kAvx2) {
    generate_avx2(state, d, out, count);
    return;
  }
#endif
  (void)vector;
  generate_scalar(state, d, out, count);
}

// What a trial starting at each position p of the stream would deal, read
// off the eight values from p where that suffices: the opening hand is
// complete within them (at most two rejected draws). The code is the number
// of target cards, plus 8 for each rejected draw (the opening hand is then
// longer than six values), plus kExtraDrawCode when the hand holds the
// extra-draw card and no target card, so that the extra draw follows.
// kUnsettled marks the positions where eight values do not tell.
// Most trials start at a settled position, and then one byte decides them.
constexpr uint8_t kUnsettled = 0xFF;
constexpr uint8_t kExtraDrawCode = 0x80;
constexpr size_t kOpening = kOpeningHandSize;
constexpr size_t kLookahead = 8;
// A value's kind, summed over a hand: the target cards in the low three
// bits, and 8 for the extra-draw card, of which a deck has at most one.
constexpr uint8_t kTargetKind = 1;
constexpr uint8_t kExtraDrawKind = 8;

void settle_scalar(const uint8_t* v, uint8_t* code, size_t count,
                   uint32_t target_count) {
  for (size_t p = 0; p < count; ++p) {
    const uint8_t* w = v + p;
    uint32_t cards = 0, length = 0, kinds = 0;
    for (size_t j = 0; j < kLookahead && cards < kOpening; ++j) {
      ++length;
      bool fresh = true;
      for (size_t i = 0; i < j; ++i) fresh &= w[i] != w[j];
      if (!fresh) continue;
      ++cards;
      if (w[j] < target_count) kinds += kTargetKind;
      if (w[j] == target_count) kinds += kExtraDrawKind;
    }
    const uint8_t rejected = static_cast<uint8_t>(8 * (length - kOpening));
    if (cards < kOpening) {
      code[p] = kUnsettled;
    } else if (kinds == kExtraDrawKind) {
      code[p] = kExtraDrawCode | rejected;
    } else {
      code[p] = static_cast<uint8_t>((kinds & 7) | rejected);
    }
  }
}

#if HANDODDS_HAVE_AVX2_PATH
__attribute__((target("avx2"))) inline __m256i load32(const uint8_t* base,
                                                      size_t offset) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + offset));
}

// 32 positions at a time, as settle_scalar does it for one: the kinds of the
// values first, then seven overlapping loads. Writes codes up to the next
// multiple of 32 past `count` and reads values 39 past that.
__attribute__((target("avx2"))) void settle_avx2(const uint8_t* v,
                                                 uint8_t* kind,
                                                 uint8_t* distance,
                                                 uint8_t* code, size_t count,
                                                 uint32_t target_count) {
  const __m256i target = _mm256_set1_epi8(static_cast<char>(target_count));
  const __m256i one = _mm256_set1_epi8(kTargetKind);
  const __m256i eight = _mm256_set1_epi8(kExtraDrawKind);
  const __m256i seven = _mm256_set1_epi8(7);
  const size_t kinds_needed = count + 32 + kLookahead;
  for (size_t p = 0; p < kinds_needed; p += 32) {
    const __m256i w =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + p));
    // w >= target_count, unsigned
    const __m256i other = _mm256_cmpeq_epi8(_mm256_max_epu8(w, target), w);
    const __m256i k =
        _mm256_or_si256(_mm256_andnot_si256(other, one),
                        _mm256_and_si256(_mm256_cmpeq_epi8(w, target), eight));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(kind + p), k);
    // How far back the nearest equal value lies, kLookahead for none
    // nearer. It reads up to seven values before `v`, which the stream
    // keeps as padding: a window from p only asks whether the distance of
    // its j-th value is at most j, which no value before p can make true.
    const __m256i w0 = load32(v + p, 0);
    __m256i d = _mm256_set1_epi8(kLookahead);
#pragma GCC unroll 7
    for (size_t back = kLookahead - 1; back >= 1; --back) {
      d = _mm256_blendv_epi8(
          d, _mm256_set1_epi8(static_cast<char>(back)),
          _mm256_cmpeq_epi8(
              w0, _mm256_loadu_si256(
                      reinterpret_cast<const __m256i*>(v + p - back))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(distance + p), d);
  }
  for (size_t p = 0; p < count; p += 32) {
    // Lanes are all ones where a value repeats an earlier one of the eight.
    __m256i repeat[kLookahead];
    repeat[0] = _mm256_setzero_si256();
#pragma GCC unroll 7
    for (size_t j = 1; j < kLookahead; ++j) {
      repeat[j] = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(j + 1)),
                                    load32(distance + p, j));
    }
    __m256i kinds = load32(kind + p, 0);
    __m256i rejected = _mm256_setzero_si256();  // minus the count, in six
#pragma GCC unroll 5
    for (size_t j = 1; j < kOpening; ++j) {
      kinds = _mm256_add_epi8(
          kinds, _mm256_andnot_si256(repeat[j], load32(kind + p, j)));
      rejected = _mm256_add_epi8(rejected, repeat[j]);
    }
    const __m256i one_rejected =
        _mm256_cmpeq_epi8(rejected, _mm256_set1_epi8(-1));
    const __m256i two_rejected =
        _mm256_cmpeq_epi8(rejected, _mm256_set1_epi8(-2));
    const __m256i more_rejected =
        _mm256_cmpgt_epi8(_mm256_set1_epi8(-2), rejected);
    // The seventh value is drawn after any rejection in the first six, the
    // eighth after two rejections in seven; each counts if fresh.
    const __m256i seventh_drawn = _mm256_or_si256(one_rejected, two_rejected);
    const __m256i eighth_drawn = _mm256_or_si256(
        two_rejected, _mm256_and_si256(one_rejected, repeat[6]));
    kinds = _mm256_add_epi8(
        kinds, _mm256_and_si256(_mm256_andnot_si256(repeat[6], seventh_drawn),
                                load32(kind + p, 6)));
    kinds = _mm256_add_epi8(
        kinds, _mm256_and_si256(_mm256_andnot_si256(repeat[7], eighth_drawn),
                                load32(kind + p, 7)));
    // Still short of six cards after eight values.
    const __m256i unsettled = _mm256_or_si256(
        more_rejected,
        _mm256_and_si256(
            eighth_drawn,
            _mm256_or_si256(_mm256_and_si256(two_rejected, repeat[6]),
                            repeat[7])));
    const __m256i extra_draw =
        _mm256_and_si256(_mm256_cmpeq_epi8(kinds, eight),
                         _mm256_set1_epi8(static_cast<char>(kExtraDrawCode)));
    const __m256i settled_code = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(kinds, seven), extra_draw),
        _mm256_add_epi8(_mm256_and_si256(seventh_drawn, eight),
                        _mm256_and_si256(eighth_drawn, eight)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(code + p),
                        _mm256_or_si256(settled_code, unsettled));
  }
}
#endif

#if HANDODDS_HAVE_AVX2_PATH
HANDODDS_AVX512 inline __m512i load64(const uint8_t* base, size_t offset) {
  return _mm512_loadu_si512(base + offset);
}

// As settle_avx2, 64 positions at a time, with the lanes' truths in mask
// registers. Writes codes up to the next multiple of 64 past `count` and
// reads values 71 past that.
HANDODDS_AVX512 void settle_avx512(const uint8_t* v, uint8_t* kind,
                                   uint8_t* distance, uint8_t* code,
                                   size_t count, uint32_t target_count) {
  const __m512i target = _mm512_set1_epi8(static_cast<char>(target_count));
  const __m512i one = _mm512_set1_epi8(kTargetKind);
  const __m512i eight = _mm512_set1_epi8(kExtraDrawKind);
  const __m512i seven = _mm512_set1_epi8(7);
  const __m512i extra_code =
      _mm512_set1_epi8(static_cast<char>(kExtraDrawCode));
  const __m512i unsettled_code =
      _mm512_set1_epi8(static_cast<char>(kUnsettled));
  const size_t kinds_needed = count + 64 + kLookahead;
  for (size_t p = 0; p < kinds_needed; p += 64) {
    const __m512i w = load64(v, p);
    const __m512i k = _mm512_or_si512(
        _mm512_maskz_mov_epi8(_mm512_cmplt_epu8_mask(w, target), one),
        _mm512_maskz_mov_epi8(_mm512_cmpeq_epi8_mask(w, target), eight));
    _mm512_storeu_si512(kind + p, k);
    // The distance back to the nearest equal value, as in settle_avx2.
    __m512i d = _mm512_set1_epi8(kLookahead);
#pragma GCC unroll 7
    for (size_t back = kLookahead - 1; back >= 1; --back) {
      d = _mm512_mask_mov_epi8(
          d, _mm512_cmpeq_epi8_mask(w, _mm512_loadu_si512(v + p - back)),
          _mm512_set1_epi8(static_cast<char>(back)));
    }
    _mm512_storeu_si512(distance + p, d);
  }
  for (size_t p = 0; p < count; p += 64) {
    // Bit set where a value repeats an earlier one of the eight.
    uint64_t repeat[kLookahead];
    repeat[0] = 0;
#pragma GCC unroll 7
    for (size_t j = 1; j < kLookahead; ++j) {
      repeat[j] = _mm512_cmple_epu8_mask(
          load64(distance + p, j), _mm512_set1_epi8(static_cast<char>(j)));
    }
    __m512i kinds = load64(kind + p, 0);
    // Rejections among the first six: at least one, two, three.
    uint64_t once = 0, twice = 0, thrice = 0;
#pragma GCC unroll 5
    for (size_t j = 1; j < kOpening; ++j) {
      kinds =
          _mm512_mask_add_epi8(kinds, ~repeat[j], kinds, load64(kind + p, j));
      thrice |= twice & repeat[j];
      twice |= once & repeat[j];
      once |= repeat[j];
    }
    const uint64_t one_rejected = once & ~twice;
    const uint64_t two_rejected = twice & ~thrice;
    // The seventh value is drawn after any rejection in the first six, the
    // eighth after two rejections in seven; each counts if fresh.
    const uint64_t seventh_drawn = one_rejected | two_rejected;
    const uint64_t eighth_drawn = two_rejected | (one_rejected & repeat[6]);
    kinds = _mm512_mask_add_epi8(kinds, seventh_drawn & ~repeat[6], kinds,
                                 load64(kind + p, 6));
    kinds = _mm512_mask_add_epi8(kinds, eighth_drawn & ~repeat[7], kinds,
                                 load64(kind + p, 7));
    // Still short of six cards after eight values.
    const uint64_t unsettled =
        thrice | (eighth_drawn & ((two_rejected & repeat[6]) | repeat[7]));
    __m512i c = _mm512_and_si512(kinds, seven);
    c = _mm512_mask_mov_epi8(c, _mm512_cmpeq_epi8_mask(kinds, eight),
                             extra_code);
    c = _mm512_mask_add_epi8(c, seventh_drawn, c, eight);
    c = _mm512_mask_add_epi8(c, eighth_drawn, c, eight);
    c = _mm512_mask_mov_epi8(c, unsettled, unsettled_code);
    _mm512_storeu_si512(code + p, c);
  }
}
#endif

// `v` must have kLookahead - 1 readable bytes before it.
void settle(const uint8_t* v, uint8_t* kind, uint8_t* distance, uint8_t* code,
            size_t count, uint32_t target_count, VectorUnit vector) {
#if HANDODDS_HAVE_AVX2_PATH
  if (vector == VectorUnit::kAvx512) {
    settle_avx512(v, kind, distance, code, count, target_count);
    return;
  }
  if (vector == VectorUnit::kAvx2) {
    settle_avx2(v, kind, distance, code, count, target_count);
    return;
  }
#endif
  (void)vector;
  (void)kind;
  (void)distance;
  settle_scalar(v, code, count, target_count);
}

// For each settled position whose trial (calling for no extra draw) is
// followed by another such trial, the length of the two together; 0
// elsewhere. With it the dealer steps over two trials at a time, and the
// next start waits for one load rather than two. Reads codes 8 past `count`.
void pair_scalar(const uint8_t* code, uint8_t* pair, size_t count) {
  for (size_t p = 0; p < count; ++p) {
    const uint8_t first = code[p];
    const size_t length = kOpening + (first >> 3);
    const uint8_t second = code[p + (first < kExtraDrawCode ? length : 0)];
    pair[p] = first < kExtraDrawCode && second < kExtraDrawCode
                  ? static_cast<uint8_t>(length + kOpening + (second >> 3))
                  : 0;
  }
}

#if HANDODDS_HAVE_AVX2_PATH
// 32 positions at a time: the second trial starts 6, 7 or 8 values on, so
// its code is a blend of three shifted loads. Writes up to the next multiple
// of 32 past `count` and reads codes 40 past that.
__attribute__((target("avx2"))) void pair_avx2(const uint8_t* code,
                                               uint8_t* pair, size_t count) {
  const __m256i low2 = _mm256_set1_epi8(3);
  const __m256i none = _mm256_set1_epi8(-1);
  const __m256i twelve = _mm256_set1_epi8(2 * kOpening);
  for (size_t p = 0; p < count; p += 32) {
    const __m256i first = load32(code + p, 0);
    const __m256i first_extra =
        _mm256_and_si256(_mm256_srli_epi16(first, 3), low2);
    __m256i second = load32(code + p, kOpening + 2);
    second =
        _mm256_blendv_epi8(second, load32(code + p, kOpening + 1),
                           _mm256_cmpeq_epi8(first_extra, _mm256_set1_epi8(1)));
    second = _mm256_blendv_epi8(
        second, load32(code + p, kOpening),
        _mm256_cmpeq_epi8(first_extra, _mm256_setzero_si256()));
    // Codes below kExtraDrawCode are the non-negative bytes.
    const __m256i both = _mm256_and_si256(_mm256_cmpgt_epi8(first, none),
                                          _mm256_cmpgt_epi8(second, none));
    const __m256i length =
        _mm256_add_epi8(_mm256_add_epi8(twelve, first_extra),
                        _mm256_and_si256(_mm256_srli_epi16(second, 3), low2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pair + p),
                        _mm256_and_si256(both, length));
  }
}
#endif

void pair_up(const uint8_t* code, uint8_t* pair, size_t count,
             VectorUnit vector) {
#if HANDODDS_HAVE_AVX2_PATH
  // AVX-512 implies AVX2, which does this light work well enough.
  if (vector != VectorUnit::kNone) {
    pair_avx2(code, pair, count);
    return;
  }
#endif
  (void)vector;
  pair_scalar(code, pair, count);
}

// The card indices of the stream from some position on, generated ahead in
// blocks, with the settled codes of the positions whose eight values are all
// there. Positions count values from the batch's first draw.
class CardStream {
 public:
  static constexpr size_t kBlock = 4096;
  // A trial is dealt from the block only with this many settled positions
  // ahead; nearly every trial needs fewer values than that.
  static constexpr size_t kMargin = 64;

  CardStream(const Divider& d, int32_t target_count, bool settle,
             VectorUnit vector)
      : divider_(d),
        target_count_(static_cast<uint32_t>(target_count)),
        settle_(settle),
        vector_(vector) {}

  // Starts at `position`, where the generator's state is `state`.
  void reset(uint32_t state, uint64_t position) {
    state_ = state;
    base_ = position;
    head_ = tail_ = settled_ = 0;
  }

  uint64_t position() const { return base_ + head_; }
  void ensure_margin() {
    if (head_ + kMargin > settled_) refill();
  }
  size_t head() const { return head_; }
  size_t tail() const { return tail_; }
  size_t settled() const { return settled_; }
  const uint8_t* values() const { return values_ + kFront; }
  const uint8_t* codes() const { return codes_; }
  const uint8_t* pairs() const { return pairs_; }
  void set_head(size_t h) { head_ = h; }
  uint8_t take() {
    if (head_ == tail_) refill();
    return values_[kFront + head_++];
  }

 private:
  void refill() {
    const size_t left = tail_ - head_;
    uint8_t* const values = values_ + kFront;
    std::memmove(values, values + head_, left);
    base_ += head_;
    head_ = 0;
    generate(state_, divider_, values + left, kBlock, vector_);
    tail_ = left + kBlock;
    settled_ = tail_ - (kLookahead - 1);
    if (settle_) {
      settle(values, kinds_, distances_, codes_, settled_, target_count_,
             vector_);
      pair_up(codes_, pairs_, settled_ - kLookahead, vector_);
    }
  }

  // Room for what is left of the last block, a new block, and the vector
  // settling's overrun.
  static constexpr size_t kCapacity = kBlock + kMargin + 256;

  const Divider divider_;
  const uint32_t target_count_;
  const bool settle_;
  const VectorUnit vector_;
  uint32_t state_ = 0;
  uint64_t base_ = 0;
  size_t head_ = 0;
  size_t tail_ = 0;
  size_t settled_ = 0;
  // The values start kFront bytes in, for the look back of the settling.
  static constexpr size_t kFront = 64;
  uint8_t values_[kFront + kCapacity] = {};
  uint8_t distances_[kCapacity] = {};
  uint8_t kinds_[kCapacity] = {};
  uint8_t codes_[kCapacity] = {};
  uint8_t pairs_[kCapacity] = {};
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

// One trial with n target cards, in 9-bit fields of a register. The eighth
// entry counts nothing: the low bits of a code that is not a settled one
// may look it up before the result is thrown away.
constexpr uint64_t kOneTrial[8] = {1ull,       1ull << 9,  1ull << 18,
                                   1ull << 27, 1ull << 36, 1ull << 45,
                                   1ull << 54, 0};
constexpr int64_t kPackedTrials = 511;

// Deals trials by the rules. A draw is rejected exactly when its card came up
// earlier in the same trial, so a trial is its values up to the sixth (or,
// with the extra draw, the ninth) distinct card. A trial that starts at a
// settled position is decided by its code; the rest are dealt value by
// value, small decks keeping the cards seen in one 64-bit mask, larger ones
// in per-card stamps.
template <bool kSmallDeck, bool kSettles>
class Dealer {
 public:
  static constexpr bool kUsesCodes = kSettles;

  Dealer(int32_t deck_size, int32_t target_count)
      : target_count_(static_cast<uint32_t>(target_count)) {
    std::memset(stamp_, 0, sizeof stamp_);
    if constexpr (kSmallDeck) {
      // Every card of the deck is a target when the extra-draw card lies
      // outside it.
      const int32_t targets = std::min(target_count, deck_size);
      target_mask_ = targets == 64 ? ~0ull : (1ull << targets) - 1;
      extra_draw_mask_ = target_count < deck_size ? 1ull << target_count : 0;
    }
  }

  // Deals the trial that starts at the stream's head.
  int deal(CardStream& s) {
    s.ensure_margin();
    const size_t h = s.head();
    if constexpr (kSettles) {
      const uint8_t code = s.codes()[h];
      if (code < kExtraDrawCode) {
        s.set_head(h + kOpening + (code >> 3));
        return code & 7;
      }
    }
    int targets;
    const size_t length =
        deal_from_block(s.values() + h, s.tail() - h,
                        kSettles ? s.codes()[h] : kUnsettled, targets);
    if (length != 0) {
      s.set_head(h + length);
      return targets;
    }
    return deal_value_by_value(s);
  }

  // Deals up to `max_trials` trials, stopping before a trial that would
  // start at or past `stop_at`; adds them to `counts`, returns how many.
  int64_t run(CardStream& s, int64_t max_trials, uint64_t stop_at,
              Counts& counts) {
    int64_t done = 0;
    while (done < max_trials) {
      s.ensure_margin();
      const uint64_t here = s.position();
      if (here >= stop_at) break;
      size_t h = s.head();
      // A trial may start below `limit`: with a full margin ahead, and
      // before `stop_at`.
      size_t limit = s.settled() - CardStream::kMargin + 1;
      if (stop_at - here < limit - h) limit = h + (stop_at - here);
      const uint8_t* codes = s.codes();
      const uint8_t* values = s.values();
      const size_t tail = s.tail();
      // Deals the trial at h; false when it had to leave the block, which
      // then has to be taken up afresh.
      uint64_t packed = 0;
      auto deal_one = [&]() {
        if constexpr (kSettles) {
          const uint8_t code = codes[h];
          if (code < kExtraDrawCode) {
            packed += kOneTrial[code & 7];
            h += kOpening + (code >> 3);
            return true;
          }
        }
        int targets;
        const size_t length = deal_from_block(
            values + h, tail - h, kSettles ? codes[h] : kUnsettled, targets);
        if (length == 0) {
          // Longer than the block holds: deal it with fresh blocks, and
          // take up the block again from where it ended.
          s.set_head(h);
          packed += kOneTrial[deal_value_by_value(s)];
          h = s.head();
          return false;
        }
        packed += kOneTrial[targets];
        h += length;
        return true;
      };
      // Up to 511 trials are counted in 9-bit fields of one register. With
      // that many or more to go, a pass is bounded by its positions alone:
      // each trial takes six values at least.
      if (max_trials - done >= kPackedTrials) {
        limit = std::min(limit, h + kOpening * kPackedTrials - (kOpening - 1));
        bool in_block = true;
        if constexpr (kSettles) {
          // Two trials a step where the pair is settled. The second trial
          // starts at most kLookahead on, so still below `limit`.
          const uint8_t* pairs = s.pairs();
          const size_t pair_limit = limit - std::min(limit, kLookahead);
          while (h < pair_limit) {
            const uint8_t code = codes[h];
            if (code >= kExtraDrawCode) {
              if (!deal_one()) {
                in_block = false;
                break;
              }
              continue;
            }
            const size_t pair = pairs[h];
            const size_t first = kOpening + (code >> 3);
            const uint64_t both = 0 - static_cast<uint64_t>(pair != 0);
            packed +=
                kOneTrial[code & 7] + (kOneTrial[codes[h + first] & 7] & both);
            h += pair != 0 ? pair : first;
          }
        }
        while (in_block && h < limit && deal_one()) {
        }
      } else {
        int64_t i = 0;
        const int64_t chunk = max_trials - done;
        while (i < chunk && h < limit) {
          ++i;
          if (!deal_one()) break;
        }
      }
      s.set_head(h);
      for (int t = 0; t < 7; ++t) {
        const uint64_t n = (packed >> (9 * t)) & kPackedTrials;
        counts.by_targets[t] += n;
        done += static_cast<int64_t>(n);
      }
    }
    return done;
  }

 private:
  // Deals the trial from the `available` values at `v`, whose code is
  // `code`; returns its length and sets `targets`, or returns 0 when the
  // values ran out first. A trial whose opening hand is settled and calls for
  // the extra draw goes straight to it.
  size_t deal_from_block(const uint8_t* v, size_t available, uint8_t code,
                         int& targets) {
    const bool opening_settled = code != kUnsettled;
    const size_t opening = kOpening + ((code >> 3) & 3);
    if constexpr (kSmallDeck) {
      // Only the mask of cards seen is carried from value to value; the
      // targets and the extra-draw card are read off it at the end.
      uint64_t seen = 0;
      uint32_t cards = 0;
      size_t j = 0;
      if (opening_settled) {
        // A rejected draw of a longer hand repeats a card already in the
        // mask, so adding it again is harmless.
        for (size_t i = 0; i < kOpening; ++i) seen |= 1ull << v[i];
        seen |= static_cast<uint64_t>(opening > kOpening) << v[kOpening];
        seen |= static_cast<uint64_t>(opening > kOpening + 1)
                << v[kOpening + 1];
        cards = kOpening;
        j = opening;
      } else {
        do {
          if (j == available) return 0;
          add_card(v[j++], seen, cards);
        } while (cards < kOpening);
      }
      if ((seen & target_mask_) == 0 && (seen & extra_draw_mask_) != 0) {
        do {
          if (j == available) return 0;
          add_card(v[j++], seen, cards);
        } while (cards < kHandSlots);
      }
      targets = popcount(seen & target_mask_);
      return j;
    } else {
      const uint32_t trial = next_stamp();
      StampedHand hand;
      size_t j = 0;
      if (opening_settled) {
        // Stamping the first value again stands in for the values past a
        // shorter hand.
        for (size_t i = 0; i < kLookahead; ++i) {
          stamp_[v[i < opening ? i : 0]] = trial;
        }
        hand.cards = kOpening;
        hand.extra_draw = 1;
        j = opening;
      } else {
        do {
          if (j == available) return 0;
          add_card(v[j++], trial, hand);
        } while (hand.cards < kOpening);
      }
      if (hand.targets == 0 && hand.extra_draw) {
        do {
          if (j == available) return 0;
          add_card(v[j++], trial, hand);
        } while (hand.cards < kHandSlots);
      }
      targets = static_cast<int>(hand.targets);
      return j;
    }
  }

  // The same, drawing from the stream for as long as it takes.
  int deal_value_by_value(CardStream& s) {
    const uint32_t trial = next_stamp();
    StampedHand hand;
    while (hand.cards < kOpening) add_card(s.take(), trial, hand);
    if (hand.targets == 0 && hand.extra_draw) {
      while (hand.cards < kHandSlots) add_card(s.take(), trial, hand);
    }
    return static_cast<int>(hand.targets);
  }

  // A hand dealt value by value, its cards marked with the trial's stamp.
  struct StampedHand {
    uint32_t cards = 0;
    uint32_t targets = 0;
    uint32_t extra_draw = 0;
  };

  // Adds card `c` to the hand unless this trial has already drawn it.
  // Without branches: whether a draw is rejected is unpredictable.
  void add_card(uint32_t c, uint32_t trial, StampedHand& hand) {
    const uint32_t fresh = stamp_[c] != trial;
    stamp_[c] = trial;
    hand.cards += fresh;
    hand.targets += fresh & (c < target_count_);
    hand.extra_draw |= fresh & (c == target_count_);
  }

  // Adds card `c` to the cards seen, counting it if it is new.
  static void add_card(uint32_t c, uint64_t& seen, uint32_t& cards) {
    cards += static_cast<uint32_t>(~seen >> c) & 1u;
    seen |= 1ull << c;
  }

  // A stamp no card holds yet, for a trial dealt value by value.
  uint32_t next_stamp() {
    if (++trial_stamp_ == 0) {
      // After 2^32 stamps, old ones could pass for new: start afresh.
      std::memset(stamp_, 0, sizeof stamp_);
      trial_stamp_ = 1;
    }
    return trial_stamp_;
  }

  // Without branches: a loop over the bits would mispredict its exit.
  static int popcount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
  }

  const uint32_t target_count_;
  uint64_t target_mask_ = 0;
  uint64_t extra_draw_mask_ = 0;
  uint32_t stamp_[256];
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
  // Set when the second thread has dealt all it may without knowing its
  // limit.
  std::atomic<bool> second_at_cap{false};
  // The second thread's own bookkeeping, read after it has been joined.
  std::vector<Checkpoint> checkpoints;
  Counts second_counts;
  uint64_t second_end = 0;
  bool rolled_back = false;
};

// The tallies of the second thread's first r trials.
Counts recorded_prefix(const Meeting& m, int32_t r) {
  Counts counts;
  for (int32_t i = 0; i < r; ++i) ++counts.by_targets[m.result[i]];
  return counts;
}

// The second thread: from a point of the stream ahead of the first, it deals
// trials whose starts it records, so that the first thread can tell where
// the two chains of trials become one; from there on its trials are the
// batch's own. It cannot know how many it needs until the first thread has
// met it, so it goes on speculatively and keeps checkpoints to step back to
// if it went too far.
template <class DealerType>
void second_thread(Meeting& m, const EngineOptions& o, const Divider& d,
                   int32_t deck_size, int32_t target_count, int64_t trial_count,
                   uint32_t first_state) {
  DealerType dealer(deck_size, target_count);
  CardStream s(d, target_count, DealerType::kUsesCodes, o.vector);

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
      m.second_at_cap.store(true, std::memory_order_release);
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

template <class DealerType>
BatchTallies run(int32_t deck_size, int32_t target_count, int32_t trial_count,
                 RandomSource& rng, const EngineOptions& o,
                 EngineReport& report) {
  const Divider d(deck_size);
  const uint32_t first_state = rng.state;
  DealerType dealer(deck_size, target_count);
  CardStream s(d, target_count, DealerType::kUsesCodes, o.vector);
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
    second = std::thread(second_thread<DealerType>, std::ref(m), std::cref(o),
                         std::cref(d), deck_size, target_count,
                         static_cast<int64_t>(trial_count), first_state);
  } catch (const std::system_error&) {
    dealer.run(s, trial_count, kNowhere, c);
    rng.state = advance_state(first_state, s.position());
    return to_tallies(trial_count, c);
  }
  report.parallel = true;

  if (o.pacing != Pacing::kFree) {
    while (m.second_start.load(std::memory_order_acquire) == kNowhere) {
      std::this_thread::yield();
    }
  }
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

  if (o.pacing == Pacing::kSecondRunsAhead && done < trial_count) {
    while (!m.second_at_cap.load(std::memory_order_acquire)) {
      std::this_thread::yield();
    }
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
    c.add(m.second_counts);
    c.subtract(recorded_prefix(m, r));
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

bool vector_unit_supported(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kNone:
      return true;
#if HANDODDS_HAVE_AVX2_PATH
    case VectorUnit::kAvx2:
      return __builtin_cpu_supports("avx2");
    case VectorUnit::kAvx512:
      return __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw");
#endif
    default:
      return false;
  }
}

VectorUnit best_vector_unit() {
  for (VectorUnit unit : {VectorUnit::kAvx512, VectorUnit::kAvx2}) {
    if (vector_unit_supported(unit)) return unit;
  }
  return VectorUnit::kNone;
}

EngineOptions default_engine_options() {
  EngineOptions o;
  o.threads = static_cast<int>(std::thread::hardware_concurrency());
  o.vector = best_vector_unit();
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
                           size_t count, VectorUnit vector) {
  generate(state, Divider(deck_size), out, count,
           vector_unit_supported(vector) ? vector : VectorUnit::kNone);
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
  if (!vector_unit_supported(o.vector)) o.vector = best_vector_unit();
  // Seen cards fit one 64-bit mask up to 64 cards. Below 16 cards few
  // trials start at a settled position, and the look-ahead would not pay.
  if (deck_size < 16) {
    return run<Dealer<true, false>>(deck_size, target_count, trial_count, rng,
                                    o, r);
  }
  if (deck_size <= 64) {
    return run<Dealer<true, true>>(deck_size, target_count, trial_count, rng, o,
                                   r);
  }
  return run<Dealer<false, true>>(deck_size, target_count, trial_count, rng, o,
                                  r);
}

}  // namespace handodds
