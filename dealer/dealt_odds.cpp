/*
 * Turns the tallies of a dealt batch into the reduced fractions of an exact report, each count
 * over the same number of openings. Figures that belong to a turn line or a kind of mulligan are
 * filled only when the description has one; otherwise they keep their defaults.
 */
#include "dealer/dealt_odds.h"

#include <string>
#include <vector>

namespace handodds {
namespace {

// Euclid's algorithm. gcd(0, n) is n, so a count of zero reduces to 0/1.
uint64_t gcd(uint64_t a, uint64_t b) {
  while (b != 0) {
    const uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

ExactFraction dealt_share(uint64_t hits, uint64_t openings) {
  const uint64_t g = gcd(hits, openings);
  return ExactFraction{std::to_string(hits / g), std::to_string(openings / g)};
}

namespace {

// A distribution dealt, up to its largest count dealt.
std::vector<ExactFraction> shares(const std::vector<uint64_t>& counts,
                                  uint64_t openings) {
  // Zeros between dealt counts stay, later ones go: {5, 0, 3, 0} over 8 openings gives 5/8, 0/1,
  // 3/8. All zeros give one entry.
  size_t last = 0;
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] != 0) last = c;
  }
  std::vector<ExactFraction> out;
  for (size_t c = 0; c <= last && c < counts.size(); ++c) {
    out.push_back(dealt_share(counts[c], openings));
  }
  return out;
}

}  // namespace

DeckOdds dealt_odds(const DeckDescription& d, const DeckDealt& t) {
  DeckOdds odds;
  const uint64_t n = t.openings;
  odds.question = dealt_share(t.question, n);
  for (const uint64_t w : t.wants) odds.wants.push_back(dealt_share(w, n));
  for (const std::vector<uint64_t>& g : t.held)
    odds.held.push_back(shares(g, n));
  for (const std::vector<uint64_t>& r : t.role_held) {
    odds.role_held.push_back(shares(r, n));
  }
  for (const std::vector<uint64_t>& g : t.prized) {
    odds.prized.push_back(shares(g, n));
  }
  if (d.turn > 0) {
    for (const uint64_t q : t.question_at_turn)
      odds.turns.push_back(dealt_share(q, n));
  }
  if (d.mulligan == DeckMulligan::kLondon) {
    odds.kept_after = shares(t.mulligans, n);
    odds.keep_met = dealt_share(t.keep_met, n);
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    odds.shuffled_back = dealt_share(t.first_hand_back, n);
    // A mean, not a share, so it may pass 1.
    odds.mean_redraws = dealt_share(t.redraws, n);
  }
  return odds;
}

}  // namespace handodds
