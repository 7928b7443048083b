#include "deck/deck_solver.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>

namespace handodds {
namespace {

namespace mp = boost::multiprecision;
using mp::cpp_int;
using u128 = unsigned __int128;

// Unsigned integers of a fixed width: no allocation, and every count of a
// pass provably fits the width chosen for it (see solve_deck), so they need
// no checks.
template <unsigned Bits>
using Fixed = mp::number<mp::cpp_int_backend<Bits, Bits, mp::unsigned_magnitude,
                                             mp::unchecked, void>>;

constexpr int kGroups = kDeckMaxGroups;
constexpr int kKinds = kDeckMaxDrawKinds;

// What the rules and the question tell apart in a hand being dealt. A
// group's count stops at its cap: a count at the cap stands for the cap or
// more, whose cards from then on are no different from other cards. A draw
// card played once a hand is held or not (held stops at 1); one played for
// every copy is counted exactly, as are the copies played.
struct State {
  uint8_t pending = 0;  // cards still to deal before the next play
  uint8_t group[kGroups] = {};
  uint8_t held[kKinds] = {};
  uint8_t played[kKinds] = {};
};

// One counting pass: the caps, and which groups' counts it reports. A group
// a pass reports is counted exactly (its cap beyond its copies).
struct Pass {
  const DeckDescription* d = nullptr;
  int32_t cap[kGroups] = {};
  int32_t held_cap[kKinds] = {};
  std::vector<int32_t> reported;  // groups whose counts this pass reports
  bool wants = false;             // whether to count each want line
};

uint64_t mix(u128 key) {
  uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15u ^
               static_cast<uint64_t>(key >> 64) * 0xC2B2AE3D27D4EB4Fu;
  return h ^ (h >> 29);
}

// The states of one depth, each with its count of ordered deals, merged by
// an open-addressing table on the state's number.
template <class Int>
class Layer {
 public:
  void clear() {
    keys_.clear();
    states_.clear();
    weights_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
  }
  size_t size() const { return keys_.size(); }
  const State& state(size_t i) const { return states_[i]; }
  const Int& weight(size_t i) const { return weights_[i]; }

  // Adds `w` to the state numbered `key`; true when the state is new.
  bool add(u128 key, const State& s, const Int& w) {
    if (2 * (keys_.size() + 1) > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    for (size_t at = mix(key) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == 0) {
        keys_.push_back(key);
        states_.push_back(s);
        weights_.push_back(w);
        slots_[at] = static_cast<uint32_t>(keys_.size());
        return true;
      }
      if (keys_[slots_[at] - 1] == key) {
        weights_[slots_[at] - 1] += w;
        return false;
      }
    }
  }

 private:
  void grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < keys_.size(); ++i) {
      size_t at = mix(keys_[i]) & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = static_cast<uint32_t>(i + 1);
    }
  }

  std::vector<u128> keys_;
  std::vector<State> states_;
  std::vector<Int> weights_;
  std::vector<uint32_t> slots_;
};

bool condition_holds(const DeckCondition& c, int32_t count) {
  switch (c.relation) {
    case DeckRelation::kAtLeast:
      return count >= c.count;
    case DeckRelation::kAtMost:
      return count <= c.count;
    case DeckRelation::kExactly:
      return count == c.count;
  }
  return false;
}

bool want_holds(const DeckWant& want, const State& s) {
  for (const DeckCondition& c : want.conditions) {
    if (!condition_holds(c, s.group[c.index])) return false;
  }
  return true;
}

bool question_met(const DeckDescription& d, const State& s) {
  for (const DeckWant& want : d.wants) {
    if (want_holds(want, s)) return true;
  }
  return false;
}

// Counts the ordered deals of one pass. Every deal of L cards from a deck of
// N is one of N!/(N-L)! equally likely orders; the weight of a state is how
// many of them lead to it, and the tallies are kept over the orders of the
// deepest deal so far (multiplied up as the deals grow), so that they share
// one denominator.
template <class Int>
class Counter {
 public:
  // Each new state takes `cost` from the budget.
  Counter(const Pass& pass, int64_t& budget, int64_t cost)
      : p_(pass), d_(*pass.d), budget_(budget), cost_(cost) {
    size_t tallies = 1 + d_.wants.size();
    for (const int32_t g : p_.reported) {
      offsets_.push_back(tallies);
      tallies += static_cast<size_t>(d_.groups[g].copies) + 1;
    }
    tallies_.assign(tallies, Int(0));
  }

  // False when the pass would take more states than the budget left.
  bool run() {
    Layer<Int> current;
    Layer<Int> next;
    State start;
    start.pending = static_cast<uint8_t>(d_.hand);
    current.add(key(start), start, Int(1));
    denominator_ = 1;
    const size_t groups = d_.groups.size();
    const size_t kinds = d_.draws.size();
    for (int32_t dealt = 0; current.size() != 0; ++dealt) {
      const uint32_t remaining = static_cast<uint32_t>(d_.deck - dealt);
      for (Int& t : tallies_) t *= remaining;
      denominator_ *= remaining;
      next.clear();
      next_ = &next;
      for (size_t i = 0; i < current.size(); ++i) {
        const State& s = current.state(i);
        const Int& w = current.weight(i);
        uint32_t rest = remaining;
        for (size_t g = 0; g < groups; ++g) {
          if (s.group[g] >= p_.cap[g]) continue;
          const uint32_t r =
              static_cast<uint32_t>(d_.groups[g].copies - s.group[g]);
          if (r == 0) continue;
          rest -= r;
          State t = s;
          --t.pending;
          ++t.group[g];
          settle(t, dealt + 1, w * r);
        }
        for (size_t k = 0; k < kinds; ++k) {
          if (s.held[k] >= p_.held_cap[k]) continue;
          const uint32_t r =
              static_cast<uint32_t>(d_.draws[k].copies - s.held[k]);
          if (r == 0) continue;
          rest -= r;
          State t = s;
          --t.pending;
          ++t.held[k];
          settle(t, dealt + 1, w * r);
        }
        if (rest != 0) {
          State t = s;
          --t.pending;
          settle(t, dealt + 1, w * rest);
        }
        if (budget_ < 0) return false;
      }
      std::swap(current, next);
    }
    return true;
  }

  const std::vector<Int>& tallies() const { return tallies_; }
  const Int& denominator() const { return denominator_; }
  size_t offset(size_t reported) const { return offsets_[reported]; }

 private:
  u128 key(const State& s) const {
    u128 k = s.pending;
    for (size_t g = 0; g < d_.groups.size(); ++g) {
      k = k * static_cast<uint32_t>(p_.cap[g] + 1) + s.group[g];
    }
    for (size_t i = 0; i < d_.draws.size(); ++i) {
      const uint32_t radix = static_cast<uint32_t>(p_.held_cap[i] + 1);
      k = (k * radix + s.held[i]) * radix + s.played[i];
    }
    return k;
  }

  // Plays the draw cards that a state with no cards pending calls for, then
  // files it: as a finished hand into the tallies, or into the next depth.
  void settle(State s, int32_t dealt, const Int& w) {
    while (s.pending == 0) {
      const bool met = question_met(d_, s);
      int32_t chosen = -1;
      for (size_t k = 0; k < d_.draws.size() && chosen < 0; ++k) {
        const DeckDrawKind& kind = d_.draws[k];
        const bool playable = kind.each ? s.played[k] < s.held[k]
                                        : s.held[k] != 0 && s.played[k] == 0;
        if (playable && (kind.always || !met)) chosen = static_cast<int32_t>(k);
      }
      if (chosen < 0) {
        finish(s, met, w);
        return;
      }
      ++s.played[chosen];
      s.pending = static_cast<uint8_t>(
          std::min(d_.draws[chosen].draws, d_.deck - dealt));
    }
    if (next_->add(key(s), s, w)) budget_ -= cost_;
  }

  void finish(const State& s, bool met, const Int& w) {
    if (met) tallies_[0] += w;
    if (p_.wants) {
      for (size_t i = 0; i < d_.wants.size(); ++i) {
        if (want_holds(d_.wants[i], s)) tallies_[1 + i] += w;
      }
    }
    for (size_t r = 0; r < p_.reported.size(); ++r) {
      tallies_[offsets_[r] + s.group[p_.reported[r]]] += w;
    }
  }

  const Pass& p_;
  const DeckDescription& d_;
  int64_t& budget_;
  const int64_t cost_;
  std::vector<size_t> offsets_;
  std::vector<Int> tallies_;
  Int denominator_;
  Layer<Int>* next_ = nullptr;
};

cpp_int to_cpp_int(const u128& v) {
  cpp_int c = static_cast<uint64_t>(v >> 64);
  c <<= 64;
  c += static_cast<uint64_t>(v);
  return c;
}

template <unsigned Bits>
cpp_int to_cpp_int(const Fixed<Bits>& v) {
  return cpp_int(v);
}

ExactFraction reduced(const cpp_int& numerator, const cpp_int& denominator) {
  const cpp_int g = mp::gcd(numerator, denominator);
  ExactFraction f;
  f.numerator = cpp_int(numerator / g).str();
  f.denominator = cpp_int(denominator / g).str();
  return f;
}

// The tallies of one pass as fractions; false when over the budget.
struct PassResult {
  std::vector<cpp_int> tallies;
  cpp_int denominator;
  std::vector<size_t> offsets;
};

template <class Int>
bool count_pass(const Pass& pass, int64_t& budget, int64_t cost,
                PassResult& result) {
  Counter<Int> counter(pass, budget, cost);
  if (!counter.run()) return false;
  result.tallies.clear();
  for (const Int& t : counter.tallies())
    result.tallies.push_back(to_cpp_int(t));
  result.denominator = to_cpp_int(counter.denominator());
  result.offsets.clear();
  for (size_t r = 0; r < pass.reported.size(); ++r) {
    result.offsets.push_back(counter.offset(r));
  }
  return true;
}

// The bits the largest count of a description can take: the orders of the
// deepest deal it can reach, N (N-1) ... (N-L+1), with two bits to spare.
int32_t bits_needed(const DeckDescription& d) {
  int64_t deepest = d.hand;
  for (const DeckDrawKind& kind : d.draws) {
    deepest += int64_t{kind.each ? kind.copies : std::min(kind.copies, 1)} *
               kind.draws;
  }
  deepest = std::min<int64_t>(deepest, d.deck);
  int32_t bits = 2;
  for (int64_t i = 0; i < deepest; ++i) {
    for (int64_t v = d.deck - i; v != 0; v >>= 1) ++bits;
  }
  return bits;
}

bool count_any_width(const Pass& pass, int64_t& budget, int32_t min_bits,
                     PassResult& result) {
  const int32_t bits = std::max(bits_needed(*pass.d), min_bits);
  // A state in the widest integers costs more of the budget: their time
  // goes into moving the weights through memory.
  if (bits <= 128) return count_pass<u128>(pass, budget, 1, result);
  if (bits <= 256) return count_pass<Fixed<256>>(pass, budget, 1, result);
  if (bits <= 512) return count_pass<Fixed<512>>(pass, budget, 1, result);
  if (bits <= 1024) return count_pass<Fixed<1024>>(pass, budget, 2, result);
  return count_pass<Fixed<1408>>(pass, budget, 3, result);
}

}  // namespace

DeckSolving solve_deck(const DeckDescription& d, DeckDetail detail,
                       int64_t max_states, int32_t min_bits) {
  DeckSolving solving;
  // A group's cap: one past the largest count any condition names, beyond
  // which the question cannot tell counts apart; 0 for a group no condition
  // names. A cap past the copies counts the group exactly.
  Pass base;
  base.d = &d;
  for (const DeckWant& want : d.wants) {
    for (const DeckCondition& c : want.conditions) {
      base.cap[c.index] = std::max(base.cap[c.index], c.count + 1);
    }
  }
  std::vector<int32_t> exact;
  std::vector<int32_t> capped;
  for (size_t g = 0; g < d.groups.size(); ++g) {
    base.cap[g] = std::min(base.cap[g], d.groups[g].copies + 1);
    (base.cap[g] == d.groups[g].copies + 1 ? exact : capped)
        .push_back(static_cast<int32_t>(g));
  }
  for (size_t k = 0; k < d.draws.size(); ++k) {
    base.held_cap[k] = d.draws[k].each ? d.draws[k].copies : 1;
  }

  // The first pass counts the question, the want lines and the groups
  // already counted exactly; each later one, one more group uncapped. When
  // the question decides no draw (every draw card in the deck is played
  // `always`), a hand is dealt alike whatever it holds, so a later pass
  // needs no other group at all, and the first one none uncapped.
  bool question_draws = false;
  for (const DeckDrawKind& kind : d.draws) {
    question_draws |= kind.copies > 0 && !kind.always;
  }
  std::vector<Pass> passes;
  Pass first = base;
  first.wants = detail == DeckDetail::kFull;
  size_t later = 0;  // the first of `capped` left to the later passes
  if (detail == DeckDetail::kFull) {
    first.reported = exact;
    if (!capped.empty() && question_draws) {
      first.cap[capped[0]] = d.groups[capped[0]].copies + 1;
      first.reported.push_back(capped[0]);
      later = 1;
    }
  }
  passes.push_back(first);
  if (detail == DeckDetail::kFull) {
    for (size_t i = later; i < capped.size(); ++i) {
      Pass pass = base;
      if (!question_draws) {
        for (size_t g = 0; g < d.groups.size(); ++g) pass.cap[g] = 0;
      }
      pass.cap[capped[i]] = d.groups[capped[i]].copies + 1;
      pass.reported.push_back(capped[i]);
      passes.push_back(pass);
    }
  }

  int64_t budget = max_states;
  DeckOdds& odds = solving.odds;
  odds.held.resize(detail == DeckDetail::kFull ? d.groups.size() : 0);
  for (size_t i = 0; i < passes.size(); ++i) {
    PassResult result;
    if (!count_any_width(passes[i], budget, min_bits, result)) {
      solving.refusal.problem = DeckProblem::kTooComplex;
      solving.refusal.values = {std::to_string(max_states)};
      return solving;
    }
    if (i == 0) {
      odds.question = reduced(result.tallies[0], result.denominator);
      if (passes[i].wants) {
        for (size_t w = 0; w < d.wants.size(); ++w) {
          odds.wants.push_back(
              reduced(result.tallies[1 + w], result.denominator));
        }
      }
    }
    for (size_t r = 0; r < passes[i].reported.size(); ++r) {
      const int32_t g = passes[i].reported[r];
      std::vector<ExactFraction>& counts = odds.held[g];
      size_t last = 0;
      for (int32_t c = 0; c <= d.groups[g].copies; ++c) {
        if (result.tallies[result.offsets[r] + c] != 0) last = c;
      }
      for (size_t c = 0; c <= last; ++c) {
        counts.push_back(
            reduced(result.tallies[result.offsets[r] + c], result.denominator));
      }
    }
  }
  solving.ok = true;
  solving.states = max_states - budget;
  return solving;
}

}  // namespace handodds
