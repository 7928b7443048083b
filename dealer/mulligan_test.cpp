// The London mulligan dealt against brute force: for small decks, every
// order of every shuffle, each rule applied as the description's form reads
// (the keep rule on every choice of the cards to keep, the bottom order,
// every order of the bottomed cards under the rest), weighted by its
// chance. Draw cards, prizes, roles and turns ride along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "dealer/deck_dealer.h"
#include "deck/deck_description.h"

namespace handodds {
namespace {

// Finds the exact chances of a small deck's outcomes and holds a dealer's counted openings against
// them. BruteForce turns the deck into a list of kind numbers, and run() feeds its permutations to
// attempt(), which either sends the hand back or passes it to finish() to be played out. Chance
// flows down as a weight: finish() adds its share to the public tallies, and the part sent back
// becomes the weight of the next mulligan. The tallies are complete only after run() has been
// called once, which the test does before it compares them with deal_deck's counts.
class BruteForce {
 public:
  explicit BruteForce(const DeckDescription& d) : d_(d) {
    groups_ = static_cast<int>(d.groups.size());
    // Kinds are numbered groups first, then draw cards, then one last kind for all other cards:
    // two groups and one draw card give 0, 1, 2 and 3.
    kinds_ = groups_ + static_cast<int>(d.draws.size()) + 1;
    int named = 0;
    for (int g = 0; g < groups_; ++g) {
      deck_.insert(deck_.end(), d.groups[g].copies, g);
      named += d.groups[g].copies;
    }
    for (size_t k = 0; k < d.draws.size(); ++k) {
      deck_.insert(deck_.end(), d.draws[k].copies,
                   groups_ + static_cast<int>(k));
      named += d.draws[k].copies;
    }
    // The named copies must not exceed the deck, since a negative count here would turn into a
    // huge size.
    deck_.insert(deck_.end(), d.deck - named, kinds_ - 1);
    for (const DeckRef& r : bottom_order(d)) bottom_.push_back(kind(r));
    held.assign(d.groups.size(), std::vector<double>(d.deck + 1, 0.0));
    prized.assign(d.groups.size(), std::vector<double>(d.deck + 1, 0.0));
    wants.assign(d.wants.size(), 0.0);
    turns.assign(std::max(d.turn, 1), 0.0);
    // With a smallest hand of at least 1, the last mulligan kept is at most number `hand`, even
    // with the free one, so hand + 1 slots are enough.
    kept_after.assign(d.hand + 1, 0.0);
  }

  void run() {
    double reach = 1.0;
    // Ends because attempt() keeps whatever it gets once the next hand would be too small;
    // `mulligan` then stays exactly 0 and so does `reach`. With hand 4, smallest 2 and no free
    // mulligan, m = 2 is the last pass at the latest.
    for (int m = 0; reach > 0; ++m) {
      double mulligan = 0.0;
      // Positions are permuted rather than kinds, so copies of a card count as different cards and
      // each order weighs the same: 1 in 40320 for 8 cards.
      std::vector<int> order(deck_.size());
      std::iota(order.begin(), order.end(), 0);
      double orders = 0;
      std::vector<int> firsts;
      // The orders are counted in a pass of their own because the weight handed to attempt() needs
      // the total beforehand.
      do {
        orders += 1;
      } while (std::next_permutation(order.begin(), order.end()));
      std::iota(order.begin(), order.end(), 0);
      do {
        std::vector<int> cards;
        for (const int i : order) cards.push_back(deck_[i]);
        if (!attempt(cards, m, reach / orders)) mulligan += 1 / orders;
      } while (std::next_permutation(order.begin(), order.end()));
      reach *= mulligan;
    }
  }

  std::vector<std::vector<double>> held;
  std::vector<std::vector<double>> prized;
  std::vector<double> wants;
  std::vector<double> turns;
  std::vector<double> kept_after;
  double question = 0;
  double keep_met = 0;

 private:
  // A role has no kind of its own and would come out here as the other cards, so count() takes
  // roles apart first.
  int kind(const DeckRef& r) const {
    return r.item == DeckItem::kGroup  ? r.index
           : r.item == DeckItem::kCard ? groups_ + r.index
                                       : kinds_ - 1;
  }
  int count(const std::vector<int>& by_kind, const DeckCondition& c) const {
    if (c.item != DeckItem::kRole) return by_kind[kind({c.item, c.index})];
    int n = 0;
    for (const DeckRef& m : d_.roles[c.index].members) n += by_kind[kind(m)];
    return n;
  }
  // Conditions are joined by "and", so a line without conditions is met.
  bool line(const DeckWant& w, const std::vector<int>& h,
            const std::vector<int>& p) const {
    for (const DeckCondition& c : w.conditions) {
      const int n = count(c.prized ? p : h, c);
      const bool ok = c.relation == DeckRelation::kAtLeast  ? n >= c.count
                      : c.relation == DeckRelation::kAtMost ? n <= c.count
                                                            : n == c.count;
      if (!ok) return false;
    }
    return true;
  }
  // Lines are joined by "or", so an empty list is not met.
  bool any(const std::vector<DeckWant>& lines, const std::vector<int>& h,
           const std::vector<int>& p) const {
    for (const DeckWant& w : lines) {
      if (line(w, h, p)) return true;
    }
    return false;
  }
  std::vector<int> by_kind(const std::vector<int>& cards) const {
    std::vector<int> n(kinds_, 0);
    for (const int c : cards) ++n[c];
    return n;
  }

  // One shuffle at mulligan m: false when it is shuffled back.
  bool attempt(const std::vector<int>& cards, int m, double weight) {
    const int hand = d_.hand;
    // Cards kept after t mulligans. With hand 4 and a free mulligan, t = 0, 1, 2 give 4, 4, 3; the
    // min stops t = 0 from giving 5.
    const auto keeps = [&](int t) {
      return std::min(hand, hand - t + (d_.free ? 1 : 0));
    };
    const std::vector<DeckWant>& rule = d_.keeps.empty() ? d_.wants : d_.keeps;
    // The keep decision comes before prizes are set aside, so a condition on prized cards sees
    // zero of each kind.
    const std::vector<int> none(kinds_, 0);
    const int b = hand - keeps(m);
    // Every choice of b cards of the hand to bottom, as positions.
    int best = -1;
    std::vector<int> best_counts;
    bool best_meets = false;
    for (int mask = 0; mask < (1 << hand); ++mask) {
      if (__builtin_popcount(mask) != b) continue;
      std::vector<int> kept;
      std::vector<int> bottomed(kinds_, 0);
      for (int i = 0; i < hand; ++i) {
        if (mask >> i & 1) {
          ++bottomed[cards[i]];
        } else {
          kept.push_back(cards[i]);
        }
      }
      // Meeting the rule outranks the bottom order, which only decides between choices that are
      // equal in that. If b comes before other, bottoming one b gives the word 1, 0 and beats 0,
      // 1, unless only the hand without the other card meets the rule.
      const bool meets = any(rule, by_kind(kept), none);
      std::vector<int> word;
      for (const int k : bottom_) word.push_back(bottomed[k]);
      if (best < 0 || (meets && !best_meets) ||
          (meets == best_meets && word > best_counts)) {
        best = mask;
        best_counts = word;
        best_meets = meets;
      }
    }
    // A hand that fails the rule is still kept when one more mulligan would leave fewer than
    // `smallest` cards.
    if (!best_meets && keeps(m + 1) >= d_.smallest) return false;
    std::vector<int> kept;
    std::vector<int> bottom;
    for (int i = 0; i < hand; ++i) {
      (best >> i & 1 ? bottom : kept).push_back(cards[i]);
    }
    // With nothing bottomed the do loops still run once, so `orders` is 1 and the whole weight
    // goes to one finish(). The second loop needs no reset, as next_permutation wraps round to
    // sorted order when it returns false.
    std::vector<int> border(bottom.size());
    std::iota(border.begin(), border.end(), 0);
    double orders = 0;
    do {
      orders += 1;
    } while (std::next_permutation(border.begin(), border.end()));
    do {
      // Undealt cards come first, so the bottomed ones are reached only after all of them are
      // drawn.
      std::vector<int> rest(cards.begin() + hand, cards.end());
      for (const int i : border) rest.push_back(bottom[i]);
      finish(kept, rest, weight / orders, m, best_meets);
    } while (std::next_permutation(border.begin(), border.end()));
    return true;
  }

  void finish(const std::vector<int>& kept, const std::vector<int>& rest,
              double weight, int m, bool meets) {
    size_t top = 0;
    std::vector<int> h = by_kind(kept);
    std::vector<int> p(kinds_, 0);
    for (int i = 0; i < d_.prizes && top < rest.size(); ++i) ++p[rest[top++]];
    std::vector<int> played(d_.draws.size(), 0);
    // Plays the first listed card that may be played, then looks again from the start, since the
    // cards drawn can bring new plays or meet a want line. It ends because each kind's plays are
    // limited by its copies, or to one.
    const auto play = [&] {
      for (;;) {
        int chosen = -1;
        for (size_t k = 0; k < d_.draws.size() && chosen < 0; ++k) {
          const DeckDrawKind& c = d_.draws[k];
          const int n = h[groups_ + k];
          // Playing does not take a card out of `h`, so `played` is what limits repeats: with
          // `each`, two copies held allow two plays, otherwise one in the whole opening.
          const bool may = c.each ? played[k] < n : n > 0 && played[k] == 0;
          if (may && (c.always || !any(d_.wants, h, p))) chosen = k;
        }
        if (chosen < 0) return;
        ++played[chosen];
        for (int i = 0; i < d_.draws[chosen].draws && top < rest.size(); ++i) {
          ++h[rest[top++]];
        }
      }
    };
    play();
    // A turn of 0 is still run as one turn, which matches the single slot given to `turns`.
    const int last = std::max(d_.turn, 1);
    for (int t = 1; t <= last; ++t) {
      if ((t >= 2 || d_.on_the_draw) && top < rest.size()) ++h[rest[top++]];
      play();
      // Judged afresh at the end of each turn: an `at most` line met on turn 1 can be lost to a
      // card drawn on turn 2.
      if (any(d_.wants, h, p)) turns[t - 1] += weight;
    }
    if (any(d_.wants, h, p)) question += weight;
    for (size_t w = 0; w < d_.wants.size(); ++w) {
      // Lines are tallied separately, so one opening may add to several and their sum can exceed
      // `question`.
      if (line(d_.wants[w], h, p)) wants[w] += weight;
    }
    for (int g = 0; g < groups_; ++g) {
      held[g][h[g]] += weight;
      prized[g][p[g]] += weight;
    }
    kept_after[m] += weight;
    if (meets) keep_met += weight;
  }

  // Held by reference, so the description must outlive this object.
  const DeckDescription& d_;
  int groups_ = 0;
  int kinds_ = 0;
  std::vector<int> deck_;
  std::vector<int> bottom_;
};

void expect_share(uint64_t hits, uint64_t n, double p,
                  const std::string& what) {
  const double share = static_cast<double>(hits) / n;
  // Near 0 or 1 the allowed error shrinks to nothing, and a sum rounded just above 1 would put a
  // negative number under the root, so the count must match exactly there.
  if (p < 1e-12) {
    EXPECT_EQ(hits, 0u) << what;
  } else if (p > 1 - 1e-12) {
    EXPECT_EQ(hits, n) << what;
  } else {
    // Allows 4.5 standard deviations of a sampled share: for p = 0.5 and 10 million openings,
    // about 0.0007.
    EXPECT_LT(std::fabs(share - p), 4.5 * std::sqrt(p * (1 - p) / n))
        << what << ": dealt " << share << ", brute force " << p;
  }
}

TEST(MulliganStatistics, LondonDealsAsEveryShuffleAndOrderCounts) {
#if defined(HANDODDS_SANITIZE) || defined(__EMSCRIPTEN__)
  // Fewer openings need no other change, as the tolerance in expect_share widens by itself, here
  // about 3.2 times.
  constexpr uint64_t kOpenings = 1000000;
#else
  constexpr uint64_t kOpenings = 10000000;
#endif
  const char* const descriptions[] = {
      // The keep rule, the default bottom order, a draw card, two turns.
      "deck 8\nhand 4\nturn 2 draw\nmulligan london 2\ngroup a 2\n"
      "group b 2\ndraw d 1 1\nkeep a>=1 b>=1\nwant a>=1 b>=1\n",
      // free, a bottom line naming other first, a prize.
      "deck 8\nhand 4\nprize 1\nmulligan london 3 free\ngroup a 3\n"
      "group b 1\nbottom b other\nkeep a>=1\nwant a>=2 b>=1\n"
      "want a@prize=0\n",
      // A role in the keep rule; the last hand kept whatever it holds.
      "deck 7\nhand 3\nturn 3 play\nmulligan london 1\ngroup a 2\n"
      "group b 2\nrole ab a b\nkeep ab>=2 a>=1\nwant ab>=3\n",
      // No keep line: the want lines keep, an `at most` among them.
      "deck 8\nhand 4\nmulligan london 2\ngroup a 2\ngroup c 3\n"
      "draw e 1 2 always\nwant a>=1 c<=2\n",
  };
  for (const char* text : descriptions) {
    const DeckReading reading = read_deck_description(text);
    ASSERT_TRUE(reading.ok) << text;
    const DeckDescription& d = reading.description;
    BruteForce brute(d);
    brute.run();
    const DeckDealt dealt = deal_deck(d, 77, 0, kOpenings, 4);
    expect_share(dealt.question, kOpenings, brute.question,
                 std::string(text) + " question");
    for (size_t w = 0; w < d.wants.size(); ++w) {
      expect_share(dealt.wants[w], kOpenings, brute.wants[w],
                   std::string(text) + " want " + std::to_string(w));
    }
    for (size_t g = 0; g < d.groups.size(); ++g) {
      for (size_t c = 0; c < dealt.held[g].size(); ++c) {
        expect_share(dealt.held[g][c], kOpenings, brute.held[g][c],
                     std::string(text) + " held " + d.groups[g].name);
      }
      // Prize counts are compared only for descriptions that set prizes aside.
      for (size_t c = 0; d.prizes > 0 && c < dealt.prized[g].size(); ++c) {
        expect_share(dealt.prized[g][c], kOpenings, brute.prized[g][c],
                     std::string(text) + " prized " + d.groups[g].name);
      }
    }
    for (size_t t = 0; t < dealt.question_at_turn.size(); ++t) {
      expect_share(dealt.question_at_turn[t], kOpenings, brute.turns[t],
                   std::string(text) + " turn " + std::to_string(t + 1));
    }
    for (size_t m = 0; m < dealt.mulligans.size(); ++m) {
      expect_share(dealt.mulligans[m], kOpenings, brute.kept_after[m],
                   std::string(text) + " kept after " + std::to_string(m));
    }
    expect_share(dealt.keep_met, kOpenings, brute.keep_met,
                 std::string(text) + " keep met");
  }
}

}  // namespace
}  // namespace handodds
