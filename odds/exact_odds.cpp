#include "odds/exact_odds.h"

#include <algorithm>
#include <cmath>

#include "check/dcheck.h"
#include "odds/binary_rounding.h"
#include "rule/rule.h"

namespace handodds {
namespace {

using rounding::u128;

// The number of ways to choose k of n things; 0 when that is impossible.
// Every intermediate value divides exactly and, for n <= 200 and k <= 6,
// stays far below 2^64.
uint64_t choose(int64_t n, int64_t k) {
  if (n < 0 || k < 0 || k > n) return 0;
  uint64_t c = 1;
  for (int64_t i = 0; i < k; ++i) {
    c = c * static_cast<uint64_t>(n - i) / static_cast<uint64_t>(i + 1);
  }
  return c;
}

}  // namespace

ExactOdds exact_odds(int32_t deck_size, int32_t target_count) {
  HANDODDS_DCHECK(batch_parameters_valid(deck_size, target_count));
  const int64_t n = deck_size;
  // Target cards beyond the deck's size do not exist; the extra-draw card
  // exists only when the target cards leave room for it.
  const int64_t k = std::min<int64_t>(target_count, n);
  const int64_t others = n - k - (target_count < deck_size ? 1 : 0);
  const int64_t rest = n - kOpeningHandSize;

  // Every opening hand is followed by one of the sets of three cards that
  // could come next, so that hands with and without the extra draw share
  // one denominator. Decks below nine cards never reach the extra draw.
  const uint64_t next_sets =
      choose(rest, kExtraDrawSize) != 0 ? choose(rest, kExtraDrawSize) : 1;
  // Opening hands that call for the extra draw: the extra-draw card and
  // five other cards.
  const uint64_t extra_draw_hands =
      target_count < deck_size ? choose(others, kOpeningHandSize - 1) : 0;

  ExactOdds odds;
  odds.denominator = choose(n, kOpeningHandSize) * next_sets;
  for (int64_t j = 1; j <= kOpeningHandSize; ++j) {
    // j target cards in the opening hand, the other 6 - j cards from the
    // rest of the deck.
    uint64_t count =
        choose(k, j) * choose(n - k, kOpeningHandSize - j) * next_sets;
    // Or none in the opening hand and j among the three extra cards, which
    // come from the k target cards and the rest - k cards that are neither
    // in the hand nor target cards.
    count +=
        extra_draw_hands * choose(k, j) * choose(rest - k, kExtraDrawSize - j);
    odds.numerators[j] = count;
    odds.numerators[0] += count;
  }
  return odds;
}

double exact_percentage(uint64_t numerator, uint64_t denominator) {
  HANDODDS_DCHECK(denominator > 0);
  if (numerator == 0) return 0.0;
  const rounding::Extended p =
      rounding::round_quotient(u128{numerator} * 100, denominator, 53);
  return std::ldexp(static_cast<double>(static_cast<uint64_t>(p.significand)),
                    p.exponent);
}

std::array<double, kReportLines> exact_percentages(const ExactOdds& odds) {
  std::array<double, kReportLines> p;
  for (int line = 0; line < kReportLines; ++line) {
    p[line] = exact_percentage(odds.numerators[line], odds.denominator);
  }
  return p;
}

std::array<double, kReportLines> exact_percentages(int32_t deck_size,
                                                   int32_t target_count) {
  return exact_percentages(exact_odds(deck_size, target_count));
}

uint64_t nearest_multiple(uint64_t numerator, uint64_t denominator,
                          uint64_t scale) {
  HANDODDS_DCHECK(numerator <= denominator && denominator > 0 &&
                  denominator < (uint64_t{1} << 60) &&
                  scale < (uint64_t{1} << 60));
  const u128 twice = u128{numerator} * scale * 2 + denominator;
  return static_cast<uint64_t>(twice / (u128{denominator} * 2));
}

bool percentage_at_least(uint64_t numerator, uint64_t denominator,
                         const DecimalPercent& p) {
  HANDODDS_DCHECK(numerator <= denominator && denominator > 0 &&
                  denominator < (uint64_t{1} << 60));
  // The whole part of the percentage, then one decimal digit at a time;
  // the remainder stays below the denominator, so ten times it fits.
  const u128 scaled = u128{numerator} * 100;
  const uint64_t whole = static_cast<uint64_t>(scaled / denominator);
  uint64_t remainder = static_cast<uint64_t>(scaled % denominator);
  if (p.whole < 0) return true;
  if (whole != static_cast<uint64_t>(p.whole)) {
    return whole > static_cast<uint64_t>(p.whole);
  }
  for (const char digit : p.decimals) {
    remainder *= 10;
    const uint64_t next = remainder / denominator;
    remainder %= denominator;
    const uint64_t wanted = static_cast<uint64_t>(digit - '0');
    if (next != wanted) return next > wanted;
  }
  // Every digit of p matched; the odds' digits beyond p's last one can
  // only add to them.
  return true;
}

std::optional<int32_t> fewest_targets_reaching(int32_t deck_size,
                                               const DecimalPercent& p) {
  HANDODDS_DCHECK(deck_size_allowed(deck_size));
  for (int32_t targets = min_target_count(deck_size);
       targets <= kMaxTargetCount; ++targets) {
    const ExactOdds odds = exact_odds(deck_size, targets);
    if (percentage_at_least(odds.numerators[0], odds.denominator, p)) {
      return targets;
    }
  }
  return std::nullopt;
}

}  // namespace handodds
