// The grown opening against the long way: for small decks every ordering of
// the cards is dealt card by card, a fresh ordering of the undealt cards
// after every search and in every round of a mulligan, the bottomed cards
// in every order, and the rules of the opening applied as they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <map>
#include <string>
#include <vector>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/exact_fraction.h"

namespace handodds {
namespace {

using boost::multiprecision::cpp_int;

// A fraction kept in lowest terms.
struct Rational {
  cpp_int n = 0;
  cpp_int d = 1;
  Rational() = default;
  Rational(int v) : n(v) {}  // NOLINT: whole numbers read as fractions
  Rational(cpp_int num, cpp_int den) : n(std::move(num)), d(std::move(den)) {
    const cpp_int g = boost::multiprecision::gcd(n, d);
    if (g != 0) {
      n /= g;
      d /= g;
    }
  }
  friend Rational operator+(const Rational& a, const Rational& b) {
    return {a.n * b.d + b.n * a.d, a.d * b.d};
  }
  friend Rational operator-(const Rational& a, const Rational& b) {
    return {a.n * b.d - b.n * a.d, a.d * b.d};
  }
  friend Rational operator*(const Rational& a, const Rational& b) {
    return {a.n * b.n, a.d * b.d};
  }
  friend Rational operator/(const Rational& a, const Rational& b) {
    return {a.n * b.d, a.d * b.n};
  }
  Rational& operator+=(const Rational& b) { return *this = *this + b; }
  friend bool operator==(const Rational& a, const Rational& b) {
    return a.n == b.n && a.d == b.d;
  }
  friend bool operator!=(const Rational& a, const Rational& b) {
    return !(a == b);
  }
  friend std::ostream& operator<<(std::ostream& o, const Rational& r) {
    return o << r.n << "/" << r.d;
  }
};
using Figures = std::map<std::string, Rational>;

void add(Figures& into, const Figures& x, const Rational& scale) {
  for (const auto& [name, value] : x) into[name] += value * scale;
}

// Every distinct order of `cards` (cards of one kind alike, so each is as
// likely as any other).
std::vector<std::vector<int>> orders(std::vector<int> cards) {
  std::sort(cards.begin(), cards.end());
  std::vector<std::vector<int>> all;
  do {
    all.push_back(cards);
  } while (std::next_permutation(cards.begin(), cards.end()));
  return all;
}

class LongWay {
 public:
  explicit LongWay(const DeckDescription& d) : d_(d) {
    groups_ = static_cast<int>(d.groups.size());
    kinds_ = static_cast<int>(d.draws.size());
    other_ = groups_ + kinds_;
    for (int g = 0; g < groups_; ++g) {
      deck_.insert(deck_.end(), d.groups[g].copies, g);
    }
    for (int k = 0; k < kinds_; ++k) {
      deck_.insert(deck_.end(), d.draws[k].copies, groups_ + k);
    }
    deck_.resize(static_cast<size_t>(d.deck), other_);
    // Groups nothing names are other cards in every rule.
    named_.assign(static_cast<size_t>(groups_), false);
    const auto name = [&](const std::vector<DeckWant>& lines) {
      for (const DeckWant& w : lines) {
        for (const DeckCondition& c : w.conditions) {
          if (c.item == DeckItem::kGroup) named_[c.index] = true;
        }
      }
    };
    name(d.wants);
    name(d.keeps);
    for (const DeckRole& r : d.roles) {
      for (const DeckRef& m : r.members) {
        if (m.item == DeckItem::kGroup) named_[m.index] = true;
      }
    }
    for (const DeckDrawKind& k : d.draws) {
      if (k.search()) named_[k.target] = true;
    }
    for (const DeckRef& b : d.bottom) {
      if (b.item == DeckItem::kGroup) named_[b.index] = true;
    }
  }

  Figures figures() {
    Figures f = round(0);
    if (d_.mulligan == DeckMulligan::kRedraw) {
      const Rational q = f["shuffled"];
      Figures kept;
      for (const auto& [name, value] : f) {
        if (name != "shuffled") kept[name] = value / (1 - q);
      }
      kept["shuffled"] = q;
      kept["mean_redraws"] = q / (1 - q);
      return kept;
    }
    return f;
  }

 private:
  struct World {
    std::vector<int> undealt;  // the top first
    std::vector<int> bottom;   // dealt once the undealt are gone
    std::vector<int> hand;     // counts by card kind
    std::vector<int> prized;
    std::vector<int> played;
    int turn = 0;
  };

  int count_of(const std::vector<int>& counts, const DeckCondition& c) const {
    if (c.item == DeckItem::kGroup) return counts[c.index];
    if (c.item == DeckItem::kCard) return counts[groups_ + c.index];
    int n = 0;
    for (const DeckRef& m : d_.roles[c.index].members) {
      n += counts[m.item == DeckItem::kGroup ? m.index : groups_ + m.index];
    }
    return n;
  }
  bool line_holds(const World& w, const DeckWant& line) const {
    for (const DeckCondition& c : line.conditions) {
      const int n = count_of(c.prized ? w.prized : w.hand, c);
      if (c.relation == DeckRelation::kAtLeast && !(n >= c.count)) return false;
      if (c.relation == DeckRelation::kAtMost && !(n <= c.count)) return false;
      if (c.relation == DeckRelation::kExactly && !(n == c.count)) return false;
    }
    return true;
  }
  bool met(const World& w) const {
    for (const DeckWant& want : d_.wants) {
      if (line_holds(w, want)) return true;
    }
    return false;
  }
  bool keep_met(const std::vector<int>& cards) const {
    World w;
    w.hand = cards;
    w.prized.assign(cards.size(), 0);
    for (const DeckWant& keep : d_.keeps.empty() ? d_.wants : d_.keeps) {
      if (line_holds(w, keep)) return true;
    }
    return false;
  }

  static void deal(World& w, int cards, std::vector<int>& to) {
    for (int i = 0; i < cards; ++i) {
      std::vector<int>& from = w.undealt.empty() ? w.bottom : w.undealt;
      if (from.empty()) return;
      ++to[from.front()];
      from.erase(from.begin());
    }
  }

  // The opening from the prizes on; `prized` says whether they are dealt.
  void play_on(World w, const Rational& p, Figures& out) {
    for (;;) {
      int chosen = -1;
      for (int k = 0; k < kinds_ && chosen < 0; ++k) {
        const DeckDrawKind& kind = d_.draws[k];
        const int held = w.hand[groups_ + k];
        const bool may =
            kind.each ? w.played[k] < held : held >= 1 && w.played[k] == 0;
        if (may && (kind.always || !met(w))) chosen = k;
      }
      if (chosen >= 0) {
        const DeckDrawKind& kind = d_.draws[chosen];
        ++w.played[chosen];
        if (!kind.search()) {
          deal(w, kind.draws, w.hand);
          continue;
        }
        std::vector<int> left = w.undealt;
        left.insert(left.end(), w.bottom.begin(), w.bottom.end());
        for (int i = 0; i < kind.draws; ++i) {
          const auto it = std::find(left.begin(), left.end(), kind.target);
          if (it == left.end()) break;
          left.erase(it);
          ++w.hand[kind.target];
        }
        const std::vector<std::vector<int>> all = orders(left);
        for (const std::vector<int>& order : all) {
          World next = w;
          next.undealt = order;
          next.bottom.clear();
          play_on(next, p / static_cast<int>(all.size()), out);
        }
        return;
      }
      if (d_.turn > 0 && w.turn >= 1 && met(w)) {
        out["turn/" + std::to_string(w.turn)] += p;
      }
      if (w.turn >= d_.turn) break;
      ++w.turn;
      if (d_.on_the_draw || w.turn >= 2) deal(w, 1, w.hand);
    }
    if (met(w)) out["question"] += p;
    for (size_t i = 0; i < d_.wants.size(); ++i) {
      if (line_holds(w, d_.wants[i])) out["want/" + std::to_string(i)] += p;
    }
    for (int g = 0; g < groups_; ++g) {
      out["held/" + std::to_string(g) + "/" + std::to_string(w.hand[g])] += p;
      if (d_.prizes > 0) {
        out["prized/" + std::to_string(g) + "/" +
            std::to_string(w.prized[g])] += p;
      }
    }
    for (size_t r = 0; r < d_.roles.size(); ++r) {
      DeckCondition c;
      c.item = DeckItem::kRole;
      c.index = static_cast<int32_t>(r);
      out["role/" + std::to_string(r) + "/" +
          std::to_string(count_of(w.hand, c))] += p;
    }
  }

  void kept(World w, const Rational& p, Figures& out) {
    deal(w, d_.prizes, w.prized);
    play_on(w, p, out);
  }

  // The category of a card for the bottom rule: its place in the bottom
  // order.
  int category(int card, const std::vector<DeckRef>& order) const {
    DeckRef ref{DeckItem::kOther, 0};
    if (card < groups_ && named_[card]) ref = {DeckItem::kGroup, card};
    if (card >= groups_ && card < other_)
      ref = {DeckItem::kCard, card - groups_};
    return static_cast<int>(std::find(order.begin(), order.end(), ref) -
                            order.begin());
  }

  // A London hand of `dealt` cards (in dealing order) keeping `keep`: the
  // bottomed counts by the rule, the other cards among them by chance, the
  // bottomed cards in every order.
  void bottom_and_keep(const std::vector<int>& dealt,
                       const std::vector<int>& rest, int keep,
                       const Rational& p, Figures& out, int mulligans) {
    const std::vector<DeckRef> order = bottom_order(d_);
    const size_t cats = order.size();
    std::vector<int> in_hand(cats, 0);
    for (const int c : dealt) ++in_hand[category(c, order)];
    const int to_bottom = static_cast<int>(dealt.size()) - keep;
    // Every vector of bottomed counts by category, with whether it meets.
    std::vector<int> best;
    bool best_meets = false;
    std::vector<int> b(cats, 0);
    const auto consider = [&](auto&& self, size_t at, int left) -> void {
      if (at == cats) {
        if (left != 0) return;
        // A kept hand of this choice: which other cards stay does not
        // matter to any keep line.
        std::vector<int> kept_counts(static_cast<size_t>(other_) + 1, 0);
        std::vector<int> used(cats, 0);
        for (const int c : dealt) {
          const int cat = category(c, order);
          if (used[cat] < b[cat]) {
            ++used[cat];
          } else {
            ++kept_counts[c];
          }
        }
        const bool meets = keep_met(kept_counts);
        if (best.empty() || (meets && !best_meets) ||
            (meets == best_meets && b > best)) {
          best = b;
          best_meets = meets;
        }
        return;
      }
      for (int n = 0; n <= std::min(in_hand[at], left); ++n) {
        b[at] = n;
        self(self, at + 1, left - n);
      }
      b[at] = 0;
    };
    consider(consider, 0, to_bottom);
    out["kept/" + std::to_string(mulligans)] += p;
    if (best_meets) out["keep_met"] += p;
    // Which cards of each category go: every choice of positions alike.
    std::vector<std::vector<int>> choices;  // positions in `dealt`
    const auto pick = [&](auto&& self, size_t at, std::vector<int>& chosen,
                          std::vector<int> taken) -> void {
      if (at == dealt.size()) {
        if (taken == best) choices.push_back(chosen);
        return;
      }
      self(self, at + 1, chosen, taken);
      const int cat = category(dealt[at], order);
      if (taken[cat] < best[cat]) {
        ++taken[cat];
        chosen.push_back(static_cast<int>(at));
        self(self, at + 1, chosen, taken);
        chosen.pop_back();
      }
    };
    std::vector<int> chosen;
    pick(pick, 0, chosen, std::vector<int>(cats, 0));
    for (const std::vector<int>& positions : choices) {
      World w;
      w.undealt = rest;
      w.hand.assign(static_cast<size_t>(other_) + 1, 0);
      w.prized = w.hand;
      w.played.assign(static_cast<size_t>(kinds_), 0);
      std::vector<int> bottomed;
      for (size_t i = 0; i < dealt.size(); ++i) {
        if (std::find(positions.begin(), positions.end(),
                      static_cast<int>(i)) != positions.end()) {
          bottomed.push_back(dealt[i]);
        } else {
          ++w.hand[dealt[i]];
        }
      }
      const std::vector<std::vector<int>> all = orders(bottomed);
      const Rational share =
          p / static_cast<int>(choices.size()) / static_cast<int>(all.size());
      for (const std::vector<int>& o : all) {
        World next = w;
        next.bottom = o;
        kept(next, share, out);
      }
    }
  }

  // The figures from round `m` of a mulligan on (m mulligans taken).
  Figures round(int m) {
    if (rounds_.count(m)) return rounds_[m];
    Figures out;
    Rational again = 0;  // the odds of another mulligan
    const std::vector<std::vector<int>> all = orders(deck_);
    const Rational p = Rational(1) / static_cast<int>(all.size());
    const int hand = d_.hand;
    const int keep = std::min(hand, hand - m + (d_.free ? 1 : 0));
    const int next_keep = std::min(hand, hand - (m + 1) + (d_.free ? 1 : 0));
    for (const std::vector<int>& order : all) {
      const std::vector<int> dealt(order.begin(), order.begin() + hand);
      const std::vector<int> rest(order.begin() + hand, order.end());
      std::vector<int> counts(static_cast<size_t>(other_) + 1, 0);
      for (const int c : dealt) ++counts[c];
      if (d_.mulligan == DeckMulligan::kRedraw && !keep_met(counts)) {
        out["shuffled"] += p;
        continue;
      }
      if (d_.mulligan != DeckMulligan::kLondon) {
        World w;
        w.undealt = rest;
        w.hand = counts;
        w.prized.assign(counts.size(), 0);
        w.played.assign(static_cast<size_t>(kinds_), 0);
        kept(w, p, out);
        continue;
      }
      // Can some choice of `keep` cards meet a keep line?
      Figures trial;
      const bool can = can_keep(dealt, keep);
      if (!can && next_keep >= d_.smallest) {
        again += p;
        continue;
      }
      bottom_and_keep(dealt, rest, keep, p, out, m);
    }
    if (again != 0) add(out, round(m + 1), again);
    rounds_[m] = out;
    return out;
  }

  bool can_keep(const std::vector<int>& dealt, int keep) const {
    // Every subset of the dealt cards' positions of size `keep`.
    const int n = static_cast<int>(dealt.size());
    for (int mask = 0; mask < (1 << n); ++mask) {
      if (__builtin_popcount(static_cast<unsigned>(mask)) != keep) continue;
      std::vector<int> counts(static_cast<size_t>(other_) + 1, 0);
      for (int i = 0; i < n; ++i) {
        if (mask >> i & 1) ++counts[dealt[i]];
      }
      if (keep_met(counts)) return true;
    }
    return false;
  }

  const DeckDescription& d_;
  int groups_ = 0;
  int kinds_ = 0;
  int other_ = 0;
  std::vector<int> deck_;
  std::vector<bool> named_;
  std::map<int, Figures> rounds_;
};

Rational value(const ExactFraction& f) {
  return Rational(cpp_int(f.numerator), cpp_int(f.denominator));
}

// The solver's figures under the long way's names, zeros left out.
Figures solver_figures(const DeckDescription& d, const DeckOdds& odds) {
  Figures f;
  f["question"] = value(odds.question);
  for (size_t i = 0; i < odds.wants.size(); ++i) {
    f["want/" + std::to_string(i)] = value(odds.wants[i]);
  }
  for (size_t t = 0; t < odds.turns.size(); ++t) {
    f["turn/" + std::to_string(t + 1)] = value(odds.turns[t]);
  }
  for (size_t g = 0; g < odds.held.size(); ++g) {
    for (size_t c = 0; c < odds.held[g].size(); ++c) {
      f["held/" + std::to_string(g) + "/" + std::to_string(c)] =
          value(odds.held[g][c]);
    }
  }
  for (size_t g = 0; g < odds.prized.size(); ++g) {
    for (size_t c = 0; c < odds.prized[g].size(); ++c) {
      f["prized/" + std::to_string(g) + "/" + std::to_string(c)] =
          value(odds.prized[g][c]);
    }
  }
  for (size_t r = 0; r < odds.role_held.size(); ++r) {
    for (size_t c = 0; c < odds.role_held[r].size(); ++c) {
      f["role/" + std::to_string(r) + "/" + std::to_string(c)] =
          value(odds.role_held[r][c]);
    }
  }
  if (d.mulligan == DeckMulligan::kLondon) {
    for (size_t m = 0; m < odds.kept_after.size(); ++m) {
      f["kept/" + std::to_string(m)] = value(odds.kept_after[m]);
    }
    f["keep_met"] = value(odds.keep_met);
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    f["shuffled"] = value(odds.shuffled_back);
    f["mean_redraws"] = value(odds.mean_redraws);
  }
  return f;
}

Figures without_zeros(Figures f) {
  for (auto it = f.begin(); it != f.end();) {
    it = it->second == 0 ? f.erase(it) : std::next(it);
  }
  return f;
}

void expect_long_way(const std::string& text) {
  SCOPED_TRACE(text);
  const DeckReading reading = read_deck_description(text);
  ASSERT_TRUE(reading.ok) << deck_problem_code(reading.refusal.problem) << " "
                          << reading.refusal.line;
  const DeckSolving solving = solve_deck(reading.description);
  ASSERT_TRUE(solving.ok) << deck_problem_code(solving.refusal.problem);
  const Figures expected =
      without_zeros(LongWay(reading.description).figures());
  const Figures actual =
      without_zeros(solver_figures(reading.description, solving.odds));
  EXPECT_GT(expected.size(), 3u);
  for (const auto& [name, v] : expected) {
    const auto it = actual.find(name);
    EXPECT_TRUE(it != actual.end() && it->second == v)
        << name << ": expected " << v << ", solver "
        << (it == actual.end() ? Rational(0) : it->second);
  }
  for (const auto& [name, v] : actual) {
    EXPECT_TRUE(expected.count(name)) << name << " only in the solver: " << v;
  }
  // The question alone is counted with fewer items (no group's figures
  // single it out), and must come out the same.
  const DeckSolving alone =
      solve_deck(reading.description, DeckDetail::kQuestionOnly);
  ASSERT_TRUE(alone.ok);
  EXPECT_EQ(value(alone.odds.question),
            expected.count("question") ? expected.at("question") : Rational(0));
}

// The opening without a mulligan: roles overlapping and with cards among
// their members, searches (of an exhausted group too, `each` and `always`),
// draw cards dealing search cards and back, turns on the play and the draw,
// prizes with turns, `@prize`.
const char* const kOpenings[] = {
    // Roles overlapping, a card in a role, a role and a group both named.
    "deck 8\nhand 3\ngroup a 2\ngroup b 2\ngroup c 1\ndraw x 1 1\n"
    "role r a b\nrole s b c x\nwant r>=2 s>=1\nwant a=0 s>=2\n",
    // Groups that only a role names, merged into one class.
    "deck 9\nhand 3\ngroup a 2\ngroup b 1\ngroup c 2\nrole r a b\n"
    "want r>=2\nwant c>=1 r=0\n",
    // A search, played while the question is not met.
    "deck 8\nhand 3\ngroup key 1\ngroup a 2\nsearch tutor 2 key\n"
    "want key>=1 a>=1\n",
    // A search of two, `always`, of a group that runs out.
    "deck 8\nhand 3\ngroup land 2\nsearch gather 2 land 2 always\n"
    "want land>=2\nwant gather>=2\n",
    // `each` searches, and a search of an empty group.
    "deck 7\nhand 3\ngroup a 1\ngroup z 0\nsearch s 2 a each\n"
    "search t 1 z\nwant a>=1 s<=1\n",
    // A draw card dealing search cards, and a search taking draw cards'
    // group back... a search in a role.
    "deck 9\nhand 2\ngroup a 2\ndraw x 2 2\nsearch s 2 a\nrole r a s\n"
    "want r>=3\nwant x>=2\n",
    // Turns on the play.
    "deck 8\nhand 2\ngroup a 2\nturn 3 play\nwant a>=1\n",
    // Turns on the draw with a draw card and a search.
    "deck 8\nhand 2\ngroup a 2\ngroup b 2\ndraw x 1 1\nsearch s 1 b\n"
    "turn 2 draw\nwant a>=1 b>=1\n",
    // Turns that run out of cards.
    "deck 5\nhand 3\ngroup a 1\ndraw x 1 2\nturn 4 draw\nwant a>=1\n",
    // Prizes that nothing looks at, with turns.
    "deck 9\nhand 3\ngroup a 2\ngroup b 1\ndraw x 1 2\nprize 2\nturn 2 draw\n"
    "want a>=2\nwant b>=1\n",
    // `@prize` conditions, on a group and a role, deciding a draw card.
    "deck 8\nhand 2\ngroup a 1\ngroup b 2\nrole r a b\ndraw x 2 1\nprize 2\n"
    "want a>=1\nwant a@prize=0 r@prize<=1 b>=1\n",
    // A search with prizes: it never takes a prized card.
    "deck 8\nhand 3\ngroup key 2\nsearch t 2 key\nprize 3\nturn 1 draw\n"
    "want key>=2\n",
    // Prizes nothing looks at, and turns beyond the cards they leave.
    "deck 6\nhand 3\ngroup a 2\nprize 2\nturn 3 draw\nwant a>=2\n",
    // Prizes beyond the cards left.
    "deck 6\nhand 4\ngroup a 2\nprize 4\nturn 2 draw\nwant a>=1\n"
    "want a@prize>=1\n",
};

TEST(DeckOpeningTest, MatchesTheLongWay) {
  for (const char* text : kOpenings) expect_long_way(text);
}

// The mulligan: london with and without free, a bottom line with and
// without other, keep lines and none, a hand kept at the smallest without
// meeting the keep rule, a turn that deals the bottomed cards, a search
// after bottoming, redraw, prizes after a mulligan.
const char* const kMulligans[] = {
    "deck 7\nhand 3\ngroup a 2\nmulligan redraw\nwant a>=1\n",
    "deck 8\nhand 3\ngroup a 2\ngroup b 2\nprize 2\nmulligan redraw\n"
    "keep a>=1\nwant b>=1\nwant a@prize=0\n",
    "deck 8\nhand 3\ngroup a 2\ndraw x 1 1\nturn 1 draw\nmulligan redraw\n"
    "keep x>=1\nwant a>=1\n",
    // London down to one card, the want lines as the keep rule.
    "deck 7\nhand 3\ngroup a 2\nmulligan london 1\nwant a>=1\n",
    // With free, keep lines, and a hand kept at the smallest without
    // meeting them.
    "deck 7\nhand 3\ngroup a 2\ngroup b 2\nmulligan london 2 free\n"
    "keep a>=1 b>=1\nwant a>=2\n",
    // A bottom line without other, and groups nothing names.
    "deck 7\nhand 4\ngroup a 2\ngroup b 2\ngroup c 1\nmulligan london 2\n"
    "bottom b\nkeep a>=1\nwant a>=1 b>=1\n",
    // A bottom line with other first, a draw card bottomed last.
    "deck 7\nhand 4\ngroup a 2\ngroup b 1\ndraw x 1 1\nmulligan london 2\n"
    "bottom other a\nwant a>=1 x>=1\nwant b>=1\n",
    // Turns that deal the bottomed cards.
    "deck 6\nhand 4\ngroup a 2\ngroup b 2\nturn 3 draw\nmulligan london 3\n"
    "keep a>=1 b=0\nwant b>=2\n",
    // A search after bottoming shuffles them back in.
    "deck 7\nhand 4\ngroup a 2\nsearch s 2 a\ngroup b 1\nturn 2 draw\n"
    "mulligan london 3\nkeep s>=1\nwant a>=2 b>=1\n",
    // Prizes after a mulligan, with `@prize` and without.
    "deck 7\nhand 3\ngroup a 2\ngroup b 2\nprize 2\nmulligan london 2\n"
    "keep a>=1\nwant a@prize=0 b>=1\n",
    "deck 7\nhand 3\ngroup a 2\ngroup b 1\nprize 2\nturn 2 draw\n"
    "mulligan london 2\nwant a>=1\n",
    // Prizes nothing looks at, turns dealing the bottomed cards after them.
    "deck 6\nhand 3\ngroup a 2\ngroup b 1\nprize 2\nturn 3 draw\n"
    "mulligan london 2\nkeep b=0\nwant a>=2\n",
    // Roles in the keep rule, a role no condition names.
    "deck 7\nhand 3\ngroup a 1\ngroup b 2\ngroup c 1\nrole r a b\n"
    "role s c\nmulligan london 2\nkeep r>=1\nwant r>=2\n",
    // Groups that only a role names, told apart by the bottom rule alone:
    // one item once the hand is kept, with turns that deal more of them.
    "deck 9\nhand 3\ngroup a 3\ngroup b 3\nrole r a b\nturn 2 draw\n"
    "mulligan london 2\nbottom b\nkeep r>=1\nwant r>=2\n",
    // The same with a search after bottoming, and a group the keep line
    // names on its own.
    "deck 9\nhand 3\ngroup a 3\ngroup b 2\ngroup k 1\nrole r a b\n"
    "search s 1 k\nturn 1 draw\nmulligan london 2\nkeep r>=1 b<=1\n"
    "want r>=2 k>=1\n",
    // No other cards: every hand is made of the groups, and the bottomed
    // cards are all that is dealt after it.
    "deck 5\nhand 4\ngroup a 2\ngroup b 3\nturn 1 draw\nmulligan london 2\n"
    "keep a>=1 b>=2\nwant a>=2\n",
};

TEST(DeckOpeningTest, TheMulliganMatchesTheLongWay) {
  for (const char* text : kMulligans) expect_long_way(text);
}

// Groups that no rule tells apart, several to a class: those in the same
// roles of the question, and those nothing names, whose counts follow from
// their class's; with draw and search cards, turns, prizes, a London
// mulligan (which tells apart every group anything names) and a redraw.
const char* const kClasses[] = {
    // Three groups only a role names, two nothing names, a draw card that
    // waits for the question.
    "deck 9\nhand 3\ngroup a 1\ngroup b 2\ngroup c 1\ngroup u 1\ngroup v 2\n"
    "role r a b c\ndraw x 1 1\nwant r>=2\n",
    // Two overlapping roles cut their groups into classes; a search, turns.
    "deck 7\nhand 2\ngroup a 1\ngroup b 1\ngroup c 1\ngroup d 1\ngroup e 1\n"
    "role r a b c\nrole s c d x\nsearch t 1 e\ndraw x 1 1\nturn 2 draw\n"
    "want r>=2 s>=1\nwant e>=1 r>=1\n",
    // A role no condition names, one of its members a group of a class
    // and the other a group of its own, counted where every item is exact
    // (the prizes counted card by card): the role counts its members and
    // no other group of that class.
    "deck 8\nhand 3\ngroup a 2\ngroup b 2\ngroup c 1\nrole u a b\nrole s a c\n"
    "prize 1\nwant u>=2\nwant u@prize=0 c>=1\n",
    // A role with a card among its members cuts the class of the groups
    // nothing names, both counted in the first pass.
    "deck 7\nhand 2\ngroup a 1\ngroup b 2\ngroup c 1\ndraw x 1 1\nrole r a b "
    "x\n"
    "turn 1 draw\nwant x>=1\n",
    // Draw cards played whatever is held: every group nothing names or only
    // a role names, on the play.
    "deck 9\nhand 3\ngroup a 2\ngroup b 1\ngroup c 2\ngroup d 1\nrole r b c\n"
    "draw x 2 1 always\nturn 2 play\nwant a>=1\n",
    // Prizes after a redraw: each group's prized counts from its class's.
    "deck 8\nhand 3\ngroup a 1\ngroup b 1\ngroup c 2\ngroup u 1\nrole r a b\n"
    "prize 2\nmulligan redraw\nkeep r>=1\nwant c>=1\n",
    // A London mulligan bottoms the groups nothing names at random.
    "deck 7\nhand 3\ngroup a 2\ngroup u 1\ngroup v 2\nmulligan london 2\n"
    "want a>=1\n",
    // London with a role's groups (each told apart by the bottom rule), a
    // draw card, turns and prizes beside groups nothing names.
    "deck 7\nhand 3\ngroup a 1\ngroup b 1\ngroup u 1\ngroup v 1\nrole r a b\n"
    "draw x 1 1\nprize 1\nturn 1 draw\nmulligan london 2\nkeep r>=1\n"
    "want x>=1 r>=1\n",
    // London with groups alike next to each other in the bottom order (b
    // and a, counted as one item while the hand is dealt) and one alike
    // but apart from them (d, before c of another role, or before k, which
    // a condition names); then with the bottom line naming b, which tells
    // it apart.
    "deck 8\nhand 4\ngroup a 1\ngroup b 2\ngroup k 1\ngroup d 2\n"
    "role r a b d\nturn 1 draw\nmulligan london 2\nkeep r>=2\n"
    "want r>=1 k>=1\n",
    "deck 8\nhand 4\ngroup a 1\ngroup b 2\ngroup c 1\ngroup d 2\n"
    "role r a b d\nrole s c\nturn 1 draw\nmulligan london 2\n"
    "keep r>=2 s>=1\nwant r>=1 s>=1\n",
    "deck 8\nhand 4\ngroup a 1\ngroup b 2\ngroup c 1\ngroup d 2\n"
    "role r a b d\nrole s c\nturn 1 draw\nmulligan london 2\nbottom b\n"
    "keep r>=2 s>=1\nwant r>=1 s>=1\n",
};

TEST(DeckOpeningTest, GroupsAlikeMatchTheLongWay) {
  for (const char* text : kClasses) expect_long_way(text);
}

struct Published {
  const char* text;
  const char* figure;  // what the figure is
  std::string percent;
};

// Figures players know, as the solver prints them.
TEST(DeckOpeningTest, GivesThePublishedFigures) {
  const auto solved = [](const char* text) {
    const DeckReading reading = read_deck_description(text);
    EXPECT_TRUE(reading.ok) << text;
    const DeckSolving solving = solve_deck(reading.description);
    EXPECT_TRUE(solving.ok) << text;
    return solving.odds;
  };
  const char* const four_of =
      "deck 60\nhand 7\ngroup a 4\nturn 3 draw\n"
      "want a>=1\n";
  const DeckOdds seen = solved(four_of);
  ASSERT_EQ(seen.turns.size(), 3u);
  EXPECT_EQ(percent_text(seen.turns[0]), "44.482041");
  EXPECT_EQ(percent_text(seen.turns[1]), "48.752653");
  EXPECT_EQ(percent_text(seen.turns[2]), "52.772053");
  EXPECT_EQ(percent_text(seen.question), "52.772053");
  const Published cases[] = {
      {"deck 60\nhand 7\ngroup a 4\nwant a>=1\n", "seven cards", "39.949963"},
      {"deck 60\nhand 7\ngroup a 4\nturn 1 play\nwant a>=1\n", "on the play",
       "39.949963"},
      {"deck 60\nhand 7\ngroup a 1\nprize 6\nwant a@prize>=1\n",
       "a 1-of prized", "10.000000"},
      {"deck 60\nhand 7\ngroup a 4\nmulligan london 7\nwant a>=1\n",
       "keeping seven", "39.949963"},
      {"deck 60\nhand 7\ngroup a 4\nmulligan london 6\nwant a>=1\n", "to six",
       "63.939930"},
      {"deck 60\nhand 7\ngroup a 4\nmulligan london 5\nwant a>=1\n", "to five",
       "78.345915"},
      {"deck 60\nhand 7\ngroup a 4\nmulligan london 4\nwant a>=1\n", "to four",
       "86.996714"},
  };
  for (const Published& c : cases) {
    EXPECT_EQ(percent_text(solved(c.text).question), c.percent) << c.figure;
  }
  const DeckOdds redraw =
      solved("deck 60\nhand 7\ngroup a 10\nmulligan redraw\nwant a>=1\n");
  EXPECT_EQ(percent_text(redraw.shuffled_back), "25.862923");
  EXPECT_EQ(percent_text(redraw.question), "100.000000");
  // The prized figure of a group without a mulligan, as a hypergeometric
  // count gives it.
  const DeckOdds prized =
      solved("deck 60\nhand 7\ngroup a 1\nprize 6\nwant a>=1\n");
  ASSERT_EQ(prized.prized.size(), 1u);
  EXPECT_EQ(
      prized.prized[0][1].numerator + "/" + prized.prized[0][1].denominator,
      "1/10");
}

}  // namespace
}  // namespace handodds
