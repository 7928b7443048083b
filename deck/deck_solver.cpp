#include "deck/deck_solver.h"

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstring>
#include <map>

#include "check/dcheck.h"
#include "threads/work_queue.h"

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

// The most kinds of card a state tells apart; a description needing more is
// beyond the budget.
constexpr int kMaxItems = 48;
// A search takes at most kDeckMaxTaken cards, so a state is filed at most
// that many depths ahead.
constexpr size_t kRing = 16;
constexpr int32_t kMaxBits = 1408;
// A state's bytes (see Layout), at most this many.
constexpr size_t kMaxStride =
    3 + 2 * kMaxItems + kDeckMaxDrawKinds + kMaxItems + 1;
// A state is kept, hashed, compared and copied as whole 64-bit words, its
// bytes past the stride always 0: most states fit two or three words, and
// a word at a time needs no call to copy or compare them.
constexpr size_t kMaxWords = (kMaxStride + 7) / 8;
using Bytes = std::array<uint8_t, 8 * kMaxWords>;

size_t words_of(size_t stride) { return (stride + 7) / 8; }

uint64_t word(const uint8_t* s, size_t i) {
  uint64_t w;
  std::memcpy(&w, s + 8 * i, 8);
  return w;
}

void copy_words(uint8_t* to, const uint8_t* from, size_t words) {
  for (size_t i = 0; i < words; ++i) std::memcpy(to + 8 * i, from + 8 * i, 8);
}

// A kind of card the state counts: a class of groups alike in every rule,
// or a draw or search card. Its count stops at `cap`: a count at the cap
// stands for the cap or more, whose cards from then on are no different
// from other cards. A cap past the copies counts it exactly.
struct Item {
  int32_t copies = 0;
  int32_t cap = 0;
  int32_t kind = -1;   // the draw or search card, or -1 for groups
  bool other = false;  // other cards to the bottom rule (a group counted
                       // on its own only to report its figures)
};

// A condition on the items it sums (a group's class, a card, or every item
// of a role).
struct Cond {
  std::vector<int32_t> items;
  bool prized = false;
  DeckRelation relation = DeckRelation::kAtLeast;
  int32_t count = 0;
};
using Line = std::vector<Cond>;

// A count a pass reports: the cards of `items` held (or prized) at the end.
struct Report {
  std::vector<int32_t> items;
  bool prized = false;
  int32_t most = 0;
  int32_t cls = -1;   // the class of groups reported, or
  int32_t role = -1;  // the role
};

// What one counting pass tells apart and what it tallies.
struct Model {
  const DeckDescription* d = nullptr;
  std::vector<Item> items;
  std::vector<int32_t> kind_item;    // each draw or search card's item
  std::vector<int32_t> target_item;  // each search card's target, or -1
  std::vector<Line> wants;
  std::vector<Line> keeps;  // the keep rule: keep lines, or the want lines
  // Whether the prizes are dealt card by card into the state. When nothing
  // looks at them (no `@prize` condition, no search), they are as good as
  // the last cards dealt from the top, never reached: every card dealt
  // after them is alike either way, so they only shorten the deck.
  bool tracked = false;
  int32_t notional_prizes = 0;
  bool redraw = false;
  // A round of a London mulligan: the cards kept, the cards bottomed,
  // whether a hand that meets no keep line is shuffled back, and the bottom
  // order as items (-1 for other cards).
  bool london = false;
  int32_t bottomed = 0;
  bool may_mulligan = false;
  std::vector<int32_t> bottom_order;
  uint64_t start_weight = 1;
  std::vector<Report> reports;
  bool wants_detail = false;
  bool curve = false;
};

// The layout of a state's bytes: its phase (0 the hand, 1 the prizes, 2 + t
// the cards played in turn t), the cards still to deal before the next
// step, its family (below), each item's held count, with tracked prizes
// each item's prized count, each card's copies played, and in a London
// round each item's bottomed cards (the other cards bottomed are what is
// left of the bottomed cards, so they need no count).
struct Layout {
  size_t items = 0;
  size_t kinds = 0;
  bool tracked = false;
  bool london = false;
  static constexpr size_t kPhase = 0;
  static constexpr size_t kPending = 1;
  static constexpr size_t kFamily = 2;
  size_t held(size_t j) const { return 3 + j; }
  size_t prized(size_t j) const { return 3 + items + j; }
  size_t played(size_t k) const {
    return 3 + items + (tracked ? items : 0) + k;
  }
  size_t bottomed(size_t j) const { return played(kinds) + j; }
  size_t stride() const { return played(kinds) + (london ? items : 0); }
};

// Lines of conditions compiled for a state's bytes: each condition the
// positions of the counts it sums, in one array for all, and the range
// its sum must fall in; each line the end of its conditions. One pass over
// flat arrays, not a vector of items for every condition.
struct FlatLines {
  struct Cond {
    uint32_t end = 0;  // its positions end here in `at`
    uint32_t low = 0;  // the sum minus `low` must be at most `span`
    uint32_t span = 0;
  };
  std::vector<uint16_t> at;
  std::vector<Cond> conds;
  std::vector<uint32_t> ends;  // each line's conditions end here

  // Whether line `i` holds on `s`.
  bool holds(const uint8_t* s, size_t i) const {
    uint32_t p = 0;
    size_t c = i == 0 ? 0 : ends[i - 1];
    if (c != 0) p = conds[c - 1].end;
    for (; c < ends[i]; ++c) {
      uint32_t n = 0;
      for (; p < conds[c].end; ++p) n += s[at[p]];
      if (n - conds[c].low > conds[c].span) return false;
    }
    return true;
  }
  bool any(const uint8_t* s) const {
    for (size_t i = 0; i < ends.size(); ++i) {
      if (holds(s, i)) return true;
    }
    return false;
  }
};

constexpr uint8_t kPhaseHand = 0;
constexpr uint8_t kPhasePrizes = 1;
constexpr uint8_t kPhasePlay = 2;  // + the turn

uint64_t hash_words(const uint8_t* s, size_t words) {
  uint64_t h = 0x9E3779B97F4A7C15u;
  for (size_t i = 0; i < words; ++i) {
    h = (h ^ word(s, i)) * 0xC2B2AE3D27D4EB4Fu;
    h ^= h >> 31;
  }
  h *= 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

// The states of one depth, each with its count of ordered deals, merged by
// an open-addressing table on the state's words. A slot holds a state's
// index + 1 and, above it, the high half of its hash, so that a probe
// looks at the state itself only when the halves agree.
template <class Int>
class Layer {
 public:
  // Starts afresh for states of `stride` bytes, keeping its memory.
  void reset(size_t stride) {
    clear();
    words_ = words_of(stride);
  }
  void clear() {
    if (8 * weights_.size() < slots_.size()) {
      // A table far larger than its states (grown by an earlier depth or
      // pass): each state's slot found again, not every slot written.
      const size_t mask = slots_.size() - 1;
      for (size_t i = 0; i < weights_.size(); ++i) {
        size_t at = hash_words(state(i), words_) & mask;
        while ((slots_[at] & 0xFFFFFFFF) != i + 1) at = (at + 1) & mask;
        slots_[at] = 0;
      }
    } else {
      std::fill(slots_.begin(), slots_.end(), 0);
    }
    keys_.clear();
    weights_.clear();
  }
  size_t size() const { return weights_.size(); }
  const uint8_t* state(size_t i) const {
    return reinterpret_cast<const uint8_t*>(&keys_[i * words_]);
  }
  const Int& weight(size_t i) const { return weights_[i]; }

  uint64_t hash(const uint8_t* s) const { return hash_words(s, words_); }
  // Asks for the slot of a state of hash `h` to be brought in, to be added
  // soon: the children of a state are hashed first and added after.
  void prefetch(uint64_t h) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
  }

  // Adds `w` to the state `s`; true when the state is new.
  bool add(const uint8_t* s, const Int& w) { return add(s, hash(s), w); }
  // The same, with the state's hash `h` known.
  bool add(const uint8_t* s, uint64_t h, const Int& w) {
    if (2 * (weights_.size() + 1) > slots_.size()) grow();
    const uint64_t tag = h & ~uint64_t{0xFFFFFFFF};
    const size_t mask = slots_.size() - 1;
    for (size_t at = h & mask;; at = (at + 1) & mask) {
      const uint64_t slot = slots_[at];
      if (slot == 0) {
        const size_t end = keys_.size();
        keys_.resize(end + words_);
        copy_words(reinterpret_cast<uint8_t*>(&keys_[end]), s, words_);
        weights_.push_back(w);
        slots_[at] = tag | weights_.size();
        return true;
      }
      if ((slot & ~uint64_t{0xFFFFFFFF}) == tag) {
        const size_t i = (slot & 0xFFFFFFFF) - 1;
        const uint64_t* key = &keys_[i * words_];
        size_t k = 0;
        while (k < words_ && key[k] == word(s, k)) ++k;
        if (k == words_) {
          weights_[i] += w;
          return false;
        }
      }
    }
  }

 private:
  void grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < weights_.size(); ++i) {
      const uint64_t h = hash_words(state(i), words_);
      size_t at = h & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = (h & ~uint64_t{0xFFFFFFFF}) | (i + 1);
    }
  }

  size_t words_ = 0;
  std::vector<uint64_t> keys_;
  std::vector<Int> weights_;
  std::vector<uint64_t> slots_;
};

uint64_t choose64(int32_t n, int32_t k) {
  if (k < 0 || k > n) return 0;
  uint64_t c = 1;
  for (int32_t i = 0; i < k; ++i) {
    c = c * static_cast<uint64_t>(n - i) / static_cast<uint64_t>(i + 1);
  }
  return c;
}

// The ring of layers a pass counts in, one for each width of integer and
// thread: kept from pass to pass and solve to solve, so that a layer's
// memory, once grown, is not given back and asked for again.
template <class Int>
std::vector<Layer<Int>>& rings() {
  static thread_local std::vector<Layer<Int>> ring(kRing);
  return ring;
}

// The budget's units of work: a state filed once, in integers of up to
// 512 bits, costs kStateWork; every count a condition sums, and every
// condition, costs kReadWork each time lines are judged on a state (see
// the benchmarks for how they were measured).
constexpr int64_t kStateWork = 1024;
constexpr int64_t kReadWork = 2;

// The tally slots every pass has, before its want lines.
constexpr size_t kQuestion = 0;
constexpr size_t kShuffled = 1;  // hands shuffled back (redraw, mulligan)
constexpr size_t kKept = 2;      // hands kept in this round
constexpr size_t kKeepMet = 3;   // hands kept meeting a keep line
constexpr size_t kFirstWant = 4;

// Counts the ordered deals of one pass. A state at depth n (n cards gone
// from the undealt cards: dealt, prized or taken by a search) has a weight
// of ordered deals out of N!/(N-n)!; a search that takes k cards files its
// state k depths on, its weight multiplied by the orders of k more cards,
// so that every state and tally of a depth shares one denominator.
//
// In a London round with cards bottomed, the cards are dealt from the
// other undealt cards first, then from the bottomed ones, so a depth's
// orders are counted over those two piles; once a search shuffles them
// together the orders are those of one pile. A state's family says which:
// 0 for the two piles, 1 + n for one pile since depth n. Each family keeps
// its own tallies and denominator.
template <class Int>
class Counter {
 public:
  // Each new state takes `cost` from the budget.
  Counter(const Model& model, int64_t& budget, int64_t cost)
      : m_(model), d_(*model.d), budget_(budget), cost_(cost) {
    play_items();
    hand_.items = m_.items.size();
    hand_.kinds = d_.draws.size();
    hand_.tracked = m_.tracked;
    hand_.london = m_.london;
    layout_ = hand_;
    layout_.items = items_.size();
    size_t tallies = kFirstWant + d_.wants.size();
    curve_at_ = tallies;
    if (m_.curve) tallies += static_cast<size_t>(d_.turn);
    for (const Report& r : m_.reports) {
      offsets_.push_back(tallies);
      tallies += static_cast<size_t>(r.most) + 1;
    }
    tally_count_ = tallies;
    top_end_ = d_.deck - m_.notional_prizes;
    stride_ = layout_.stride();
    words_ = words_of(stride_);
    wants_ = flatten(m_.wants, layout_, play_of_);
    // A London round judges its keep lines on the hand alone.
    keeps_ = m_.london ? flatten(m_.keeps, hand_, identity_)
                       : flatten(m_.keeps, layout_, play_of_);
    wants_cost_ = lines_cost(wants_);
    keeps_cost_ = lines_cost(keeps_);
    for (const Report& r : m_.reports) {
      for (const int32_t j : played_items(r.items, play_of_)) {
        report_at_.push_back(static_cast<uint16_t>(r.prized ? layout_.prized(j)
                                                            : layout_.held(j)));
      }
      report_end_.push_back(static_cast<uint32_t>(report_at_.size()));
    }
    for (const int32_t j : m_.kind_item) kind_item_.push_back(play_of_[j]);
    for (const int32_t j : m_.target_item) {
      target_item_.push_back(j < 0 ? -1 : play_of_[j]);
    }
  }

  // False when the pass would take more states than the budget left.
  bool run() {
    const size_t stride = layout_.stride();
    for (Layer<Int>& layer : ring_) layer.reset(stride);
    families_.push_back(
        {std::vector<Int>(tally_count_, Int(0)), Int(m_.start_weight), -1});
    size_t filed = 0;  // states in the ring not yet processed
    filed_ = &filed;
    int32_t depth = 0;
    if (m_.london) {
      // A London round's hands are counted whole, not card by card.
      deal_london_hands();
      if (budget_ < 0) return false;
      depth = d_.hand;
    } else {
      Bytes start{};
      start[Layout::kPhase] = kPhaseHand;
      start[Layout::kPending] = static_cast<uint8_t>(d_.hand);
      ring_[0].add(start.data(), Int(m_.start_weight));
      filed = 1;
    }
    for (; filed != 0; ++depth) {
      // The tallies are kept over the orders of one card more than the
      // depth, the cards its states deal.
      d0_before_ = families_[0].denominator;
      for (size_t f = 0; f < families_.size(); ++f) {
        const uint32_t factor = next_orders(depth, f);
        for (Int& t : families_[f].tallies) t *= factor;
        families_[f].denominator *= factor;
      }
      Layer<Int>& layer = ring_[static_cast<size_t>(depth) % kRing];
      depth_ = depth;
      at_ = depth;
      filed -= layer.size();
      Bytes s{};
      for (size_t i = 0; i < layer.size(); ++i) {
        copy_words(s.data(), layer.state(i), words_);
        step(s, layer.weight(i));
        if (budget_ < 0) return false;
      }
      layer.clear();
    }
    return true;
  }

  struct Family {
    std::vector<Int> tallies;
    Int denominator;
    int32_t since;  // the depth it was shuffled into one pile, or -1
  };
  const std::vector<Family>& families() const { return families_; }
  size_t offset(size_t report) const { return offsets_[report]; }
  size_t curve_at() const { return curve_at_; }

 private:
  // The cards one may deal from at `depth` in family `f`: the orders of the
  // next card.
  uint32_t factor(int32_t depth, size_t f) const {
    const int32_t b = m_.bottomed;
    if (f == 0 && depth < top_end_) {
      return static_cast<uint32_t>(d_.deck - depth);
    }
    return static_cast<uint32_t>(top_end_ + b - depth);
  }

  // The same, at least 1: the tallies' factor when no card is left.
  uint32_t next_orders(int32_t depth, size_t f) const {
    const int32_t b = m_.bottomed;
    const int32_t left =
        f == 0 && depth < top_end_ ? d_.deck - depth : top_end_ + b - depth;
    return static_cast<uint32_t>(std::max(1, left));
  }

  // Adds a state's weight to a tally: a state settled at the depth being
  // dealt from is counted over one card fewer than the tallies.
  void tally(const uint8_t* s, size_t slot, const Int& w) {
    Family& family = families_[s[Layout::kFamily]];
    if (at_ == depth_) {
      family.tallies[slot] += w * next_orders(depth_, s[Layout::kFamily]);
    } else {
      family.tallies[slot] += w;
    }
  }

  // Judging lines costs the budget for each count summed and each
  // condition, as if every one were read.
  static int64_t lines_cost(const FlatLines& f) {
    return static_cast<int64_t>(f.at.size() + f.conds.size()) * kReadWork;
  }

  // The items once a London hand is kept. Only the bottom rule told apart
  // groups that every want line and report counts alike (the groups of
  // one role that nothing else names, say): from then on they are one
  // item, its counts their sums, as they are without a mulligan. Without a
  // London mulligan the items are the model's.
  void play_items() {
    const size_t n = m_.items.size();
    identity_.resize(n);
    for (size_t j = 0; j < n; ++j) identity_[j] = static_cast<int32_t>(j);
    play_of_ = identity_;
    items_ = m_.items;
    if (!m_.london) return;
    // Each item's part in every condition and report: the ones that name it.
    std::vector<std::vector<int32_t>> part(n);
    int32_t at = 0;
    const auto mark = [&](const std::vector<int32_t>& items, bool prized) {
      for (const int32_t j : items) part[j].push_back(2 * at + prized);
      ++at;
    };
    for (const Line& line : m_.wants) {
      for (const Cond& c : line) mark(c.items, c.prized);
    }
    for (const Report& r : m_.reports) mark(r.items, r.prized);
    std::vector<bool> fixed(n, false);  // an item of its own after the hand
    for (const int32_t j : m_.target_item) {
      if (j >= 0) fixed[j] = true;
    }
    const auto exact = [&](const Item& item) { return item.cap > item.copies; };
    items_.clear();
    for (size_t j = 0; j < n; ++j) {
      const Item& item = m_.items[j];
      fixed[j] = fixed[j] || item.kind >= 0 || item.other;
      size_t to = items_.size();
      if (!fixed[j]) {
        for (size_t i = 0; i < j; ++i) {
          const Item& was = items_[play_of_[i]];
          if (fixed[i] || part[i] != part[j]) continue;
          // One cap tells the sum's counts apart as well as the members'
          // did theirs: both counted exactly, or the same cap, or one
          // exact only for want of copies short of the other's cap.
          const bool alike =
              exact(was) == exact(item)
                  ? exact(item) || was.cap == item.cap
                  : (exact(was) ? was.cap <= item.cap : item.cap <= was.cap);
          if (alike) to = static_cast<size_t>(play_of_[i]);
          break;
        }
      }
      play_of_[j] = static_cast<int32_t>(to);
      if (to == items_.size()) {
        items_.push_back(item);
        continue;
      }
      Item& into = items_[to];
      const bool both_exact = exact(into) && exact(item);
      const int32_t cap = exact(into) ? item.cap : into.cap;
      into.copies += item.copies;
      into.cap = both_exact ? into.copies + 1 : cap;
    }
  }

  // The items `items` name once mapped by `play`, each once.
  static std::vector<int32_t> played_items(const std::vector<int32_t>& items,
                                           const std::vector<int32_t>& play) {
    std::vector<int32_t> out;
    for (const int32_t j : items) {
      if (std::find(out.begin(), out.end(), play[j]) == out.end()) {
        out.push_back(play[j]);
      }
    }
    return out;
  }

  static FlatLines flatten(const std::vector<Line>& lines, const Layout& layout,
                           const std::vector<int32_t>& play) {
    FlatLines f;
    for (const Line& line : lines) {
      for (const Cond& c : line) {
        for (const int32_t j : played_items(c.items, play)) {
          f.at.push_back(static_cast<uint16_t>(c.prized ? layout.prized(j)
                                                        : layout.held(j)));
        }
        FlatLines::Cond flat;
        flat.end = static_cast<uint32_t>(f.at.size());
        const uint32_t count = static_cast<uint32_t>(c.count);
        switch (c.relation) {
          case DeckRelation::kAtLeast:
            flat.low = count;
            flat.span = UINT32_MAX - count;
            break;
          case DeckRelation::kAtMost:
            flat.low = 0;
            flat.span = count;
            break;
          case DeckRelation::kExactly:
            flat.low = count;
            flat.span = 0;
            break;
        }
        f.conds.push_back(flat);
      }
      f.ends.push_back(static_cast<uint32_t>(f.conds.size()));
    }
    return f;
  }

  // The cards left to deal after the hand.
  int32_t available() const {
    return std::max(0, top_end_ + m_.bottomed - at_);
  }

  void file(int32_t depth, const uint8_t* s, const Int& w) {
    if (ring_[static_cast<size_t>(depth) % kRing].add(s, w)) {
      budget_ -= cost_;
      ++*filed_;
    }
  }

  std::vector<Int>& tallies(const uint8_t* s) {
    return families_[s[Layout::kFamily]].tallies;
  }

  // Deals one card to a state with cards pending: to the hand, or in the
  // prize phase to the prizes; from the bottomed cards once the others are
  // gone. Its children (one for each item it may deal, and one for the
  // rest) either all have cards still pending, filed at the next depth, or
  // none, settled at once. Filed children are built and hashed first and
  // their slots asked for, then added, so that the table's reads overlap.
  void deal(const Bytes& s, const Int& w) {
    const bool to_prizes = s[Layout::kPhase] == kPhasePrizes;
    const bool bottom = m_.london && s[Layout::kFamily] == 0 &&
                        m_.bottomed > 0 && depth_ >= top_end_;
    // A London hand is counted exactly, for the bottom rule.
    const bool exact = m_.london && s[Layout::kPhase] == kPhaseHand;
    uint32_t rest = factor(depth_, s[Layout::kFamily]);
    // The children settled below are at the next depth, where nothing deals
    // a card (it is filed instead), so `deal` never runs again while its
    // children are in use.
    std::vector<Bytes>& children = children_;
    std::array<uint32_t, kMaxItems + 1> ways;
    size_t n = 0;
    for (size_t j = 0; j < items_.size(); ++j) {
      const Item& item = items_[j];
      const int32_t held = s[layout_.held(j)];
      if (!to_prizes && !exact && held >= item.cap) continue;
      int32_t r = 0;
      if (bottom) {
        r = s[layout_.bottomed(j)];
      } else {
        r = item.copies - held - (m_.tracked ? s[layout_.prized(j)] : 0) -
            (m_.london ? s[layout_.bottomed(j)] : 0);
      }
      if (r <= 0) continue;
      rest -= static_cast<uint32_t>(r);
      Bytes& t = children[n];
      copy_words(t.data(), s.data(), words_);
      --t[Layout::kPending];
      ++t[to_prizes ? layout_.prized(j) : layout_.held(j)];
      if (bottom) --t[layout_.bottomed(j)];
      if (!exact) at_cap(t, j);
      ways[n++] = static_cast<uint32_t>(r);
    }
    if (rest != 0) {
      // Other cards, or cards of items past their caps.
      Bytes& t = children[n];
      copy_words(t.data(), s.data(), words_);
      --t[Layout::kPending];
      ways[n++] = rest;
    }
    if (s[Layout::kPending] == 1) {
      at_ = depth_ + 1;
      for (size_t i = 0; i < n; ++i) step(children[i], w * ways[i]);
      at_ = depth_;
      return;
    }
    Layer<Int>& layer = ring_[static_cast<size_t>(depth_ + 1) % kRing];
    std::array<uint64_t, kMaxItems + 1> hashes;
    for (size_t i = 0; i < n; ++i) {
      hashes[i] = layer.hash(children[i].data());
      layer.prefetch(hashes[i]);
    }
    for (size_t i = 0; i < n; ++i) {
      if (layer.add(children[i].data(), hashes[i], w * ways[i])) {
        budget_ -= cost_;
        ++*filed_;
      }
    }
  }

  // An item whose held count reaches its cap is no different from other
  // cards from then on, its bottomed cards too: they join the other cards
  // bottomed.
  void at_cap(Bytes& s, size_t j) const {
    if (!m_.london || s[layout_.held(j)] < items_[j].cap) return;
    s[layout_.held(j)] = static_cast<uint8_t>(items_[j].cap);
    s[layout_.bottomed(j)] = 0;
  }

  // Whether the question is met, looked at once a state: -1 until known.
  bool met(const uint8_t* s, int32_t& known) const {
    if (known < 0) {
      budget_ -= wants_cost_;
      known = wants_.any(s) ? 1 : 0;
    }
    return known != 0;
  }

  // The first draw or search card that may be played, or -1.
  int32_t playable(const uint8_t* s, int32_t& known) const {
    for (size_t k = 0; k < d_.draws.size(); ++k) {
      const DeckDrawKind& kind = d_.draws[k];
      const int32_t held = s[layout_.held(kind_item_[k])];
      const int32_t played = s[layout_.played(k)];
      const bool may = kind.each ? played < held : held != 0 && played == 0;
      if (may && (kind.always || !met(s, known))) {
        return static_cast<int32_t>(k);
      }
    }
    return -1;
  }

  // Shuffles the bottomed cards in with the rest: the state's family
  // becomes the one shuffled at this depth.
  void shuffle(Bytes& s) {
    if (!m_.london || m_.bottomed == 0 || s[Layout::kFamily] != 0) return;
    for (size_t j = 0; j < items_.size(); ++j) s[layout_.bottomed(j)] = 0;
    size_t f = 0;
    while (f < families_.size() && families_[f].since != at_) ++f;
    if (f == families_.size()) {
      // Its orders so far are those of the two piles to this depth.
      Int denominator = families_[0].denominator;
      if (at_ == depth_) {
        denominator = d0_before_ * Int(static_cast<uint32_t>(std::max(
                                       1, top_end_ + m_.bottomed - depth_)));
      }
      families_.push_back(
          {std::vector<Int>(tally_count_, Int(0)), denominator, at_});
    }
    s[Layout::kFamily] = static_cast<uint8_t>(f);
  }

  // Fixed arrays rather than vectors: the bottom rule runs for every hand.
  using Counts = std::array<int32_t, kMaxItems + 1>;
  struct Choice {
    bool met = false;  // whether the cards kept meet a keep line
    Counts bottomed{};
  };

  // The bottomed counts in the bottom order, greatest first as words in a
  // dictionary: the first that meets a keep line, or the first of all.
  Choice choose_bottom(const Bytes& s, const Counts& dealt) const {
    const size_t cats = m_.bottom_order.size();
    Counts b{};
    Counts first{};
    Counts meeting{};
    bool any = false;
    bool met = false;
    Bytes kept = s;
    const auto search = [&](auto&& self, size_t at, int32_t left) -> bool {
      if (at == cats) {
        if (left != 0) return false;
        if (!any) first = b;
        any = true;
        // Every leaf sets each bottomed item's held count; the rest is s.
        for (size_t c = 0; c < cats; ++c) {
          const int32_t j = m_.bottom_order[c];
          if (j >= 0)
            kept[hand_.held(j)] = static_cast<uint8_t>(dealt[c] - b[c]);
        }
        budget_ -= keeps_cost_;
        if (keeps_.any(kept.data())) {
          meeting = b;
          met = true;
          return true;
        }
        return false;
      }
      for (int32_t n = std::min(dealt[at], left); n >= 0; --n) {
        b[at] = n;
        if (self(self, at + 1, left - n)) return true;
      }
      b[at] = 0;
      return false;
    };
    search(search, 0, m_.bottomed);
    return {met, met ? meeting : first};
  }

  // Every hand of a London round at once: a hand holding k_j cards of each
  // item j (of c_j copies) and k_0 other cards (of c_0) is reached by
  // hand! / (k_0! k_1! ...) orders of its cards, each dealt from the copies
  // in c_j (c_j - 1) ... (c_j - k_j + 1) ways: hand! times the product of
  // the binomials C(c_j, k_j). Each hand is then kept or shuffled back as if
  // its last card had just been dealt, once a hand instead of once an order.
  void deal_london_hands() {
    const size_t items = m_.items.size();
    const int32_t hand = d_.hand;
    int32_t others = d_.deck;
    for (const Item& item : m_.items) others -= item.copies;
    // The tallies are over the orders of the hand's cards.
    for (int32_t depth = 0; depth < hand; ++depth) {
      const uint32_t factor = next_orders(depth, 0);
      d0_before_ = families_[0].denominator;
      families_[0].denominator *= factor;
    }
    depth_ = hand - 1;
    at_ = hand;
    // choose[j][k] = C(c_j, k), and the last row for the other cards.
    std::vector<std::vector<Int>> choose(items + 1);
    for (size_t j = 0; j <= items; ++j) {
      const int32_t c = j < items ? m_.items[j].copies : others;
      Int b(1);
      choose[j].push_back(b);
      for (int32_t k = 1; k <= std::min(c, hand); ++k) {
        b *= static_cast<uint32_t>(c - k + 1);
        b /= static_cast<uint32_t>(k);
        choose[j].push_back(b);
      }
    }
    Int orders(m_.start_weight);
    for (int32_t k = 2; k <= hand; ++k) orders *= static_cast<uint32_t>(k);
    Bytes s{};
    s[Layout::kPhase] = kPhaseHand;
    const auto each = [&](auto&& self, size_t j, int32_t left,
                          const Int& w) -> void {
      if (budget_ < 0) return;
      if (j == items) {
        // Each hand takes from the budget what the state it stands for did.
        budget_ -= cost_;
        if (left > others) return;
        Bytes t = s;
        step(t, w * choose[items][static_cast<size_t>(left)]);
        return;
      }
      const int32_t most = std::min(left, m_.items[j].copies);
      for (int32_t k = 0; k <= most; ++k) {
        s[hand_.held(j)] = static_cast<uint8_t>(k);
        self(self, j + 1, left - k, w * choose[j][static_cast<size_t>(k)]);
      }
      s[hand_.held(j)] = 0;
    };
    each(each, 0, hand, orders);
  }

  // The end of a London hand: which cards go to the bottom, or a mulligan.
  void bottom_and_keep(Bytes& s, const Int& w) {
    const size_t cats = m_.bottom_order.size();
    HANDODDS_DCHECK(cats <= kMaxItems + 1);
    Counts dealt{};
    int32_t other_dealt = d_.hand;
    for (size_t j = 0; j < m_.items.size(); ++j) {
      other_dealt -= s[hand_.held(j)];
    }
    const int32_t rest_dealt = other_dealt;
    for (size_t j = 0; j < m_.items.size(); ++j) {
      if (m_.items[j].other) other_dealt += s[hand_.held(j)];
    }
    for (size_t c = 0; c < cats; ++c) {
      const int32_t j = m_.bottom_order[c];
      dealt[c] = j < 0 ? other_dealt : s[hand_.held(j)];
    }
    const Choice choice = choose_bottom(s, dealt);
    const bool met = choice.met;
    if (!met && m_.may_mulligan) {
      tally(s.data(), kShuffled, w);
      return;
    }
    tally(s.data(), kKept, w);
    if (met) tally(s.data(), kKeepMet, w);
    const Counts& chosen = choice.bottomed;
    // The kept hand in the items it is counted in from now on.
    Bytes p{};
    for (size_t j = 0; j < m_.items.size(); ++j) {
      const size_t to = static_cast<size_t>(play_of_[j]);
      p[layout_.held(to)] =
          static_cast<uint8_t>(p[layout_.held(to)] + s[hand_.held(j)]);
    }
    int32_t other_bottomed = 0;
    for (size_t c = 0; c < cats; ++c) {
      const int32_t j = m_.bottom_order[c];
      if (j < 0) {
        other_bottomed = chosen[c];
        continue;
      }
      const size_t to = static_cast<size_t>(play_of_[j]);
      p[layout_.held(to)] =
          static_cast<uint8_t>(p[layout_.held(to)] - chosen[c]);
      p[layout_.bottomed(to)] =
          static_cast<uint8_t>(p[layout_.bottomed(to)] + chosen[c]);
    }
    // Which other cards go is left to chance: among the groups counted on
    // their own and the rest, each choice of cards alike.
    std::array<int32_t, kMaxItems> others{};
    size_t other_items = 0;
    for (size_t j = 0; j < items_.size(); ++j) {
      if (items_[j].other) others[other_items++] = static_cast<int32_t>(j);
    }
    if (other_items == 0) {
      after_hand(p, w);
      return;
    }
    const Int share = w / Int(choose64(other_dealt, other_bottomed));
    Bytes t;
    const auto split = [&](auto&& self, size_t at, int32_t left,
                           const Int& weight) -> void {
      if (at == other_items) {
        if (left > rest_dealt) return;
        Bytes u = t;
        after_hand(u, weight * Int(choose64(rest_dealt, left)));
        return;
      }
      const size_t j = static_cast<size_t>(others[at]);
      const int32_t held = p[layout_.held(j)];
      for (int32_t n = 0; n <= std::min(held, left); ++n) {
        t[layout_.held(j)] = static_cast<uint8_t>(held - n);
        t[layout_.bottomed(j)] = static_cast<uint8_t>(n);
        self(self, at + 1, left - n, weight * Int(choose64(held, n)));
      }
      t[layout_.held(j)] = static_cast<uint8_t>(held);
      t[layout_.bottomed(j)] = 0;
    };
    t = p;
    split(split, 0, other_bottomed, share);
  }

  void after_hand(Bytes& s, const Int& w) {
    for (size_t j = 0; j < items_.size(); ++j) at_cap(s, j);
    s[Layout::kPhase] = kPhasePrizes;
    s[Layout::kPending] =
        static_cast<uint8_t>(m_.tracked ? std::min(d_.prizes, available()) : 0);
    step(s, w);
  }

  // Takes a state through every step that deals no card, until it deals
  // one, is filed deeper by a search, or is finished.
  void step(Bytes& s, Int w) {
    for (;;) {
      if (s[Layout::kPending] != 0) {
        if (at_ == depth_) {
          deal(s, w);
        } else {
          file(at_, s.data(), w);
        }
        return;
      }
      if (s[Layout::kPhase] == kPhaseHand) {
        if (m_.london) {
          bottom_and_keep(s, w);
          return;
        }
        if (m_.redraw) budget_ -= keeps_cost_;
        if (m_.redraw && !keeps_.any(s.data())) {
          tally(s.data(), kShuffled, w);
          return;
        }
        tally(s.data(), kKept, w);
        s[Layout::kPhase] = kPhasePrizes;
        s[Layout::kPending] = static_cast<uint8_t>(
            m_.tracked ? std::min(d_.prizes, available()) : 0);
        continue;
      }
      if (s[Layout::kPhase] == kPhasePrizes) {
        s[Layout::kPhase] = kPhasePlay;
        continue;
      }
      const int32_t turn = s[Layout::kPhase] - kPhasePlay;
      int32_t known = -1;
      const int32_t k = playable(s.data(), known);
      if (k >= 0) {
        ++s[layout_.played(static_cast<size_t>(k))];
        const DeckDrawKind& kind = d_.draws[k];
        if (!kind.search()) {
          s[Layout::kPending] =
              static_cast<uint8_t>(std::min(kind.draws, available()));
          continue;
        }
        const int32_t j = target_item_[k];
        const Item& target = items_[j];
        const int32_t left = target.copies - s[layout_.held(j)] -
                             (m_.tracked ? s[layout_.prized(j)] : 0);
        const int32_t take = std::min(kind.draws, left);
        shuffle(s);
        if (take == 0) continue;
        s[layout_.held(j)] = static_cast<uint8_t>(s[layout_.held(j)] + take);
        for (int32_t i = 0; i < take; ++i) {
          w *= factor(at_ + i, s[Layout::kFamily]);
        }
        file(at_ + take, s.data(), w);
        return;
      }
      if (m_.curve && turn >= 1 && met(s.data(), known)) {
        tally(s.data(), curve_at_ + static_cast<size_t>(turn - 1), w);
      }
      if (turn >= d_.turn) {
        finish(s.data(), w, known);
        return;
      }
      s[Layout::kPhase] = static_cast<uint8_t>(kPhasePlay + turn + 1);
      const bool card = d_.on_the_draw || turn + 1 >= 2;
      s[Layout::kPending] =
          static_cast<uint8_t>(card ? std::min(1, available()) : 0);
    }
  }

  void finish(const uint8_t* s, const Int& weight, int32_t known) {
    std::vector<Int>& t = tallies(s);
    const Int w = at_ == depth_
                      ? weight * next_orders(depth_, s[Layout::kFamily])
                      : weight;
    if (met(s, known)) t[kQuestion] += w;
    if (m_.wants_detail) {
      budget_ -= wants_cost_;
      for (size_t i = 0; i < m_.wants.size(); ++i) {
        if (wants_.holds(s, i)) t[kFirstWant + i] += w;
      }
    }
    uint32_t p = 0;
    for (size_t r = 0; r < report_end_.size(); ++r) {
      size_t n = 0;
      for (; p < report_end_[r]; ++p) n += s[report_at_[p]];
      t[offsets_[r] + n] += w;
    }
  }

  const Model& m_;
  const DeckDescription& d_;
  Layout layout_;            // the state's bytes (once a London hand is kept)
  Layout hand_;              // a London hand's bytes, in the model's items
  std::vector<Item> items_;  // the items counted once the hand is kept
  std::vector<int32_t> play_of_;      // each model item's item in items_
  std::vector<int32_t> identity_;     // each model item itself
  std::vector<int32_t> kind_item_;    // as the model's, in items_
  std::vector<int32_t> target_item_;  // as the model's, in items_
  int64_t& budget_;
  const int64_t cost_;
  int64_t wants_cost_ = 0;  // what judging every want line on a state costs
  int64_t keeps_cost_ = 0;
  std::vector<Layer<Int>>& ring_ = rings<Int>();
  std::vector<Bytes> children_ = std::vector<Bytes>(kMaxItems + 1);
  std::vector<Family> families_;
  int32_t depth_ = 0;  // the depth being dealt from
  int32_t at_ = 0;     // the depth of the state being settled
  Int d0_before_;      // the two piles' orders to depth_
  int32_t top_end_ = 0;
  size_t stride_ = 0;
  size_t words_ = 0;
  size_t* filed_ = nullptr;
  size_t curve_at_ = 0;
  size_t tally_count_ = 0;
  std::vector<size_t> offsets_;
  FlatLines wants_;
  FlatLines keeps_;
  std::vector<uint16_t> report_at_;  // the positions each report sums
  std::vector<uint32_t> report_end_;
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

// An exact fraction while the figures are summed.
struct Frac {
  cpp_int n = 0;
  cpp_int d = 1;
};

Frac plus(const Frac& a, const Frac& b) {
  Frac f{a.n * b.d + b.n * a.d, a.d * b.d};
  const cpp_int g = mp::gcd(f.n, f.d);
  if (g > 1) {
    f.n /= g;
    f.d /= g;
  }
  return f;
}

Frac times(const Frac& a, const Frac& b) {
  Frac f{a.n * b.n, a.d * b.d};
  const cpp_int g = mp::gcd(f.n, f.d);
  if (g > 1) {
    f.n /= g;
    f.d /= g;
  }
  return f;
}

ExactFraction shown(const Frac& f) {
  const cpp_int g = mp::gcd(f.n, f.d);
  ExactFraction e;
  if (f.n == 0) {
    e.numerator = "0";
    e.denominator = "1";
    return e;
  }
  e.numerator = cpp_int(f.n / g).str();
  e.denominator = cpp_int(f.d / g).str();
  return e;
}

// The tallies of one pass as fractions of its deals; false when over the
// budget.
struct PassResult {
  std::vector<Frac> tallies;
  std::vector<size_t> offsets;
  size_t curve_at = 0;
};

template <class Int>
bool count_pass(const Model& model, int64_t& budget, int64_t cost,
                PassResult& result) {
  Counter<Int> counter(model, budget, cost);
  if (!counter.run()) return false;
  result.tallies.clear();
  for (const auto& family : counter.families()) {
    const cpp_int denominator = to_cpp_int(family.denominator);
    for (size_t t = 0; t < family.tallies.size(); ++t) {
      const Frac f{to_cpp_int(family.tallies[t]), denominator};
      if (t == result.tallies.size()) {
        result.tallies.push_back(f);
      } else {
        result.tallies[t] = plus(result.tallies[t], f);
      }
    }
  }
  result.offsets.clear();
  for (size_t r = 0; r < model.reports.size(); ++r) {
    result.offsets.push_back(counter.offset(r));
  }
  result.curve_at = counter.curve_at();
  return true;
}

int32_t bit_length(uint64_t v) {
  int32_t bits = 0;
  for (; v != 0; v >>= 1) ++bits;
  return bits;
}

// The bits the largest count of a pass can take: the orders of the deepest
// deal it can reach and one card more, N (N-1) ... (N-L), with two bits to
// spare (with bottomed cards, the orders of each pile's next card, at most
// N + B - n).
int32_t bits_needed(const Model& m) {
  const DeckDescription& d = *m.d;
  int64_t deepest = d.hand + (m.tracked ? d.prizes : 0) + turn_cards(d);
  for (const DeckDrawKind& kind : d.draws) {
    deepest += int64_t{kind.each ? kind.copies : std::min(kind.copies, 1)} *
               kind.draws;
  }
  deepest = std::min<int64_t>(deepest, d.deck + m.bottomed);
  // The tallies are kept over the orders of one card more.
  int32_t bits = 2 + bit_length(m.start_weight);
  for (int64_t i = 0; i <= deepest; ++i) {
    bits += bit_length(
        static_cast<uint64_t>(std::max<int64_t>(1, d.deck + m.bottomed - i)));
  }
  return bits;
}

bool count_any_width(const Model& m, int64_t& budget, int32_t min_bits,
                     PassResult& result) {
  const int32_t bits = std::max(bits_needed(m), min_bits);
  if (bits > kMaxBits) return false;
  // A state in the widest integers costs more of the budget: their time
  // goes into moving the weights through memory.
  if (bits <= 128) return count_pass<u128>(m, budget, kStateWork, result);
  if (bits <= 256) {
    return count_pass<Fixed<256>>(m, budget, kStateWork, result);
  }
  if (bits <= 512) {
    return count_pass<Fixed<512>>(m, budget, kStateWork, result);
  }
  if (bits <= 1024) {
    return count_pass<Fixed<1024>>(m, budget, 2 * kStateWork, result);
  }
  return count_pass<Fixed<1408>>(m, budget, 3 * kStateWork, result);
}

// Groups that no rule tells apart, as classes. A group that a condition
// names or a search takes is a class of its own (under a London mulligan,
// every group that anything names: the bottom rule tells each apart); the
// others are classed by the roles of the question that they are in, and
// those in none, the groups nothing names, are one class. Swapping the
// cards of one class among themselves changes no decision of any rule, so
// given that k cards of a class of M are held (or prized) at the end,
// which k is uniformly random, and each group's counts follow from the
// class's by the hypergeometric law.
struct Classes {
  std::vector<int32_t> of;                   // each group's class
  std::vector<std::vector<int32_t>> groups;  // each class's groups
  std::vector<int32_t> copies;               // each class's cards
};

// The groups a condition names, and the roles (as bits) it names.
void mark_named(const std::vector<DeckWant>& lines, std::vector<bool>& own,
                uint32_t& roles) {
  for (const DeckWant& line : lines) {
    for (const DeckCondition& c : line.conditions) {
      if (c.item == DeckItem::kGroup) own[c.index] = true;
      if (c.item == DeckItem::kRole) roles |= 1u << c.index;
    }
  }
}

// The groups that a pass with the question kept counts on their own: named
// by a condition, taken by a search, and under a London mulligan every
// group a role or the bottom line names.
std::vector<bool> own_groups(const DeckDescription& d, bool question,
                             uint32_t& roles) {
  std::vector<bool> own(d.groups.size(), false);
  roles = 0;
  if (question) {
    mark_named(d.wants, own, roles);
    mark_named(d.keeps, own, roles);
  }
  for (const DeckDrawKind& kind : d.draws) {
    if (kind.search()) own[kind.target] = true;
  }
  if (d.mulligan == DeckMulligan::kLondon) {
    for (const DeckRole& role : d.roles) {
      for (const DeckRef& member : role.members) {
        if (member.item == DeckItem::kGroup) own[member.index] = true;
      }
    }
    for (const DeckRef& b : d.bottom) {
      if (b.item == DeckItem::kGroup) own[b.index] = true;
    }
  }
  return own;
}

// The groups a pass tells apart whatever roles they are in: named by a
// condition (with the question kept), taken by a search, or named by the
// bottom line.
std::vector<bool> named_apart(const DeckDescription& d, bool question) {
  std::vector<bool> apart(d.groups.size(), false);
  uint32_t roles = 0;
  if (question) {
    mark_named(d.wants, apart, roles);
    mark_named(d.keeps, apart, roles);
  }
  for (const DeckDrawKind& kind : d.draws) {
    if (kind.search()) apart[kind.target] = true;
  }
  for (const DeckRef& b : d.bottom) {
    if (b.item == DeckItem::kGroup) apart[b.index] = true;
  }
  return apart;
}

// Each group's roles among `roles`, as bits.
std::vector<uint32_t> roles_of_groups(const DeckDescription& d,
                                      uint32_t roles) {
  std::vector<uint32_t> of(d.groups.size(), 0);
  for (size_t r = 0; r < d.roles.size(); ++r) {
    if ((roles >> r & 1) == 0) continue;
    for (const DeckRef& member : d.roles[r].members) {
      if (member.item == DeckItem::kGroup) of[member.index] |= 1u << r;
    }
  }
  return of;
}

Classes classes_of(const DeckDescription& d) {
  uint32_t roles = 0;
  const std::vector<bool> own = own_groups(d, true, roles);
  const std::vector<uint32_t> group_roles = roles_of_groups(d, roles);
  Classes c;
  std::map<uint32_t, int32_t> by_roles;
  for (size_t g = 0; g < d.groups.size(); ++g) {
    int32_t at = static_cast<int32_t>(c.groups.size());
    if (!own[g]) {
      at = by_roles.emplace(group_roles[g], at).first->second;
    }
    if (at == static_cast<int32_t>(c.groups.size())) {
      c.groups.emplace_back();
      c.copies.push_back(0);
    }
    c.of.push_back(at);
    c.groups[at].push_back(static_cast<int32_t>(g));
    c.copies[at] += d.groups[g].copies;
  }
  return c;
}

// What a pass must count beyond the question.
struct PassAim {
  std::vector<int32_t> split;  // classes counted exactly, each as one item
  std::vector<int32_t> roles;  // roles whose members are counted exactly
  bool question = true;        // whether the question's conditions are kept
  bool prized = false;         // report the split classes' prized counts
  bool report_exact = false;   // report every class and role counted exactly
};

bool any_prized(const DeckDescription& d) {
  for (const DeckWant& want : d.wants) {
    for (const DeckCondition& c : want.conditions) {
      if (c.prized) return true;
    }
  }
  return false;
}

bool any_search(const DeckDescription& d) {
  for (const DeckDrawKind& kind : d.draws) {
    if (kind.search() && kind.copies > 0) return true;
  }
  return false;
}

// The cards a London hand keeps after m mulligans.
int32_t london_keep(const DeckDescription& d, int32_t m) {
  return std::min(d.hand, d.hand - m + (d.free ? 1 : 0));
}

// Builds the items of a pass (of round `round` of a London mulligan). A
// group that no kept condition, role, search or aim names is other cards;
// groups in the same roles that nothing names on its own are one item.
// Under a London mulligan every group that anything names is counted on its
// own and exactly, as the bottom rule tells them apart. A split class is
// one item, counted exactly.
bool build_model(const DeckDescription& d, const Classes& classes,
                 const PassAim& aim, int32_t round, Model& m) {
  m.d = &d;
  m.london = d.mulligan == DeckMulligan::kLondon;
  const size_t groups = d.groups.size();
  const size_t kinds = d.draws.size();
  uint32_t roles_used = 0;  // the roles some kept condition names
  const std::vector<bool> own = own_groups(d, aim.question, roles_used);
  std::vector<int32_t> split_of(groups, -1);  // each group's split class
  for (const int32_t c : aim.split) {
    for (const int32_t g : classes.groups[c]) split_of[g] = c;
  }
  for (const int32_t r : aim.roles) roles_used |= 1u << r;
  const std::vector<uint32_t> group_roles = roles_of_groups(d, roles_used);

  // Under London, groups that only roles name, in the same roles of this
  // pass and next to each other in the bottom order, are one item. The
  // keep lines see only their roles, so of two choices with as many of
  // them bottomed the one with the most of the first is as good, and
  // greater as a word; the dictionary order then asks only how many of
  // them go, and the groups are alike after the hand. Each one's own
  // figures take a pass that splits it out.
  std::vector<int32_t> run_of(groups, -1);  // the first group of its run
  if (m.london) {
    const std::vector<bool> apart = named_apart(d, aim.question);
    int32_t run = -1;
    for (const DeckRef& ref : bottom_order(d)) {
      // Groups that nothing names are other cards, bottomed in its place.
      if (ref.item == DeckItem::kGroup && !own[ref.index]) continue;
      const bool alike = ref.item == DeckItem::kGroup && !apart[ref.index] &&
                         split_of[ref.index] < 0;
      if (!alike) {
        run = -1;
        continue;
      }
      if (run < 0 || group_roles[run] != group_roles[ref.index]) {
        run = ref.index;
      }
      run_of[ref.index] = run;
    }
  }
  std::map<int32_t, int32_t> run_item;

  std::vector<int32_t> group_item(groups, -1);
  std::map<uint32_t, int32_t> by_roles;  // for groups not own
  // A split class's items: its groups in the same roles of this pass (a
  // role that only this pass counts may cut a class).
  std::map<std::pair<int32_t, uint32_t>, int32_t> split_item;
  for (size_t g = 0; g < groups; ++g) {
    int32_t j = static_cast<int32_t>(m.items.size());
    if (run_of[g] >= 0) {
      j = run_item.emplace(run_of[g], j).first->second;
    } else if (split_of[g] >= 0) {
      j = split_item.emplace(std::make_pair(split_of[g], group_roles[g]), j)
              .first->second;
    } else if (!own[g]) {
      if (group_roles[g] == 0) continue;
      j = by_roles.emplace(group_roles[g], j).first->second;
    }
    if (j == static_cast<int32_t>(m.items.size())) {
      // Under London a group that nothing names is other cards to the
      // bottom rule, even when counted on its own.
      m.items.push_back({0, 0, -1, m.london && !own[g]});
    }
    group_item[g] = j;
    m.items[j].copies += d.groups[g].copies;
  }
  m.kind_item.clear();
  m.target_item.clear();
  for (size_t k = 0; k < kinds; ++k) {
    m.kind_item.push_back(static_cast<int32_t>(m.items.size()));
    const DeckDrawKind& kind = d.draws[k];
    m.items.push_back({kind.copies,
                       kind.each ? kind.copies : std::min(kind.copies, 1),
                       static_cast<int32_t>(k), false});
    m.target_item.push_back(kind.search() ? group_item[kind.target] : -1);
  }
  if (static_cast<int>(m.items.size()) > kMaxItems) return false;

  // The items a name sums: a group's item, a card, every item of a role.
  const auto items_of = [&](DeckItem item, int32_t index) {
    std::vector<int32_t> items;
    if (item == DeckItem::kGroup) items.push_back(group_item[index]);
    if (item == DeckItem::kCard) items.push_back(m.kind_item[index]);
    if (item == DeckItem::kRole) {
      for (const DeckRef& member : d.roles[index].members) {
        const int32_t j = member.item == DeckItem::kGroup
                              ? group_item[member.index]
                              : m.kind_item[member.index];
        if (std::find(items.begin(), items.end(), j) == items.end()) {
          items.push_back(j);
        }
      }
    }
    return items;
  };
  const auto compile = [&](const std::vector<DeckWant>& lines) {
    std::vector<Line> compiled;
    for (const DeckWant& want : lines) {
      Line line;
      for (const DeckCondition& c : want.conditions) {
        Cond cond{items_of(c.item, c.index), c.prized, c.relation, c.count};
        if (!c.prized) {
          for (const int32_t j : cond.items) {
            m.items[j].cap = std::max(m.items[j].cap, c.count + 1);
          }
        }
        line.push_back(cond);
      }
      compiled.push_back(line);
    }
    return compiled;
  };
  if (aim.question) {
    m.wants = compile(d.wants);
    m.keeps = compile(d.keeps.empty() ? d.wants : d.keeps);
  }
  for (size_t k = 0; k < kinds; ++k) {
    if (d.draws[k].search()) {
      Item& target = m.items[m.target_item[k]];
      target.cap = target.copies + 1;
    }
  }
  for (const int32_t c : aim.split) {
    Report report{{}, aim.prized, classes.copies[c], c, -1};
    for (const auto& [key, j] : split_item) {
      if (key.first != c) continue;
      m.items[j].cap = m.items[j].copies + 1;
      report.items.push_back(j);
    }
    m.reports.push_back(report);
  }
  for (const int32_t r : aim.roles) {
    Report report{items_of(DeckItem::kRole, r), false, 0, -1, r};
    for (const int32_t j : report.items) {
      m.items[j].cap = m.items[j].copies + 1;
      report.most += m.items[j].copies;
    }
    m.reports.push_back(report);
  }
  if (m.london) {
    const int32_t keep = london_keep(d, round);
    m.bottomed = d.hand - keep;
    m.may_mulligan = london_keep(d, round + 1) >= d.smallest;
    for (const DeckRef& ref : bottom_order(d)) {
      if (ref.item == DeckItem::kOther) m.bottom_order.push_back(-1);
      if (ref.item == DeckItem::kCard) {
        m.bottom_order.push_back(m.kind_item[ref.index]);
      }
      // A run of groups alike is one item, in its first group's place.
      if (ref.item == DeckItem::kGroup && own[ref.index] &&
          (m.bottom_order.empty() ||
           m.bottom_order.back() != group_item[ref.index])) {
        m.bottom_order.push_back(group_item[ref.index]);
      }
    }
    bool others = false;
    for (const Item& item : m.items) others |= item.other;
    if (others && m.bottomed > 0) {
      // Every choice of the other cards to bottom divides the weight by
      // the choices of so many of so many cards: start at a multiple of all.
      uint64_t all = 1;
      for (int32_t n = 1; n <= d.hand; ++n) {
        for (int32_t k = 0; k <= n; ++k) {
          const uint64_t c = choose64(n, k);
          uint64_t a = all;
          uint64_t b = c;
          while (b != 0) {
            const uint64_t r = a % b;
            a = b;
            b = r;
          }
          all = all / a * c;
        }
      }
      m.start_weight = all;
    }
  }
  m.tracked = d.prizes > 0 && (any_prized(d) || any_search(d) || aim.prized ||
                               (m.london && d.prizes > d.deck - d.hand));
  if (m.tracked) {
    for (Item& item : m.items) item.cap = item.copies + 1;
  } else if (d.prizes > 0) {
    m.notional_prizes = std::min(d.prizes, d.deck - d.hand);
  }
  for (Item& item : m.items) item.cap = std::min(item.cap, item.copies + 1);
  m.redraw = d.mulligan == DeckMulligan::kRedraw;
  if (aim.report_exact) {
    // What the pass counts exactly anyway it reports too: a class whose
    // groups make up items of their own, and a role whose members do.
    const auto exact = [&](int32_t j) {
      return m.items[j].cap >= m.items[j].copies;
    };
    std::vector<int32_t> members(m.items.size(), 0);
    for (size_t g = 0; g < groups; ++g) {
      if (group_item[g] >= 0) ++members[group_item[g]];
    }
    // Whether the groups `of` (each once) make up the items they are in.
    const auto whole = [&](const std::vector<int32_t>& of) {
      std::vector<int32_t> seen(m.items.size(), 0);
      for (const int32_t g : of) {
        const int32_t j = group_item[g];
        if (j < 0 || !exact(j) || m.items[j].other) return false;
        ++seen[j];
      }
      for (size_t j = 0; j < m.items.size(); ++j) {
        if (seen[j] != 0 && seen[j] != members[j]) return false;
      }
      return true;
    };
    for (size_t c = 0; c < classes.groups.size(); ++c) {
      const std::vector<int32_t>& of = classes.groups[c];
      if (std::count(aim.split.begin(), aim.split.end(),
                     static_cast<int32_t>(c)) != 0 ||
          !whole(of)) {
        continue;
      }
      std::vector<int32_t> items;
      for (const int32_t g : of) {
        if (std::find(items.begin(), items.end(), group_item[g]) ==
            items.end()) {
          items.push_back(group_item[g]);
        }
      }
      m.reports.push_back(
          {items, false, classes.copies[c], static_cast<int32_t>(c), -1});
    }
    for (size_t r = 0; r < d.roles.size(); ++r) {
      if (std::count(aim.roles.begin(), aim.roles.end(),
                     static_cast<int32_t>(r)) != 0) {
        continue;
      }
      std::vector<int32_t> member_groups;
      bool cards_exact = true;
      for (const DeckRef& member : d.roles[r].members) {
        if (member.item == DeckItem::kGroup) {
          member_groups.push_back(member.index);
        } else {
          cards_exact &= exact(m.kind_item[member.index]);
        }
      }
      if (!cards_exact || !whole(member_groups)) continue;
      const std::vector<int32_t> items =
          items_of(DeckItem::kRole, static_cast<int32_t>(r));
      int32_t most = 0;
      for (const int32_t j : items) most += m.items[j].copies;
      m.reports.push_back({items, false, most, -1, static_cast<int32_t>(r)});
    }
  }
  return true;
}

cpp_int choose(int32_t n, int32_t k) {
  if (k < 0 || k > n) return 0;
  cpp_int c = 1;
  for (int32_t i = 0; i < k; ++i) {
    c = c * (n - i) / (i + 1);
  }
  return c;
}

// A bound on a pass's states that compares passes: the item counts that
// the cards held can take, over every number of cards held up to the most
// a hand can end with. Saturates at kUnbounded.
constexpr uint64_t kUnbounded = uint64_t{1} << 62;

uint64_t state_bound(const Model& m) {
  const DeckDescription& d = *m.d;
  int64_t most = d.hand + turn_cards(d);
  for (const DeckDrawKind& kind : d.draws) {
    most += int64_t{kind.each ? kind.copies : std::min(kind.copies, 1)} *
            kind.draws;
  }
  const size_t held = static_cast<size_t>(std::min<int64_t>(most, d.deck));
  std::vector<uint64_t> ways(held + 1, 0);
  ways[0] = 1;
  for (const Item& item : m.items) {
    // A count stops at its cap: 0 to the cap, or to the copies.
    const size_t values =
        static_cast<size_t>(std::max(0, std::min(item.cap, item.copies)));
    std::vector<uint64_t> next(held + 1, 0);
    for (size_t s = 0; s <= held; ++s) {
      for (size_t v = 0; v <= values && v <= s; ++v) {
        next[s] = std::min(kUnbounded, next[s] + ways[s - v]);
      }
    }
    ways = next;
  }
  // A depth's states hold at most as many cards as it dealt.
  uint64_t all = 0;
  for (size_t s = 0; s <= held; ++s) {
    const uint64_t depths = held - s + 1;
    all = ways[s] > kUnbounded / depths
              ? kUnbounded
              : std::min(kUnbounded, all + ways[s] * depths);
  }
  return all;
}

// A figure's counts as printed: up to the largest count that can happen.
std::vector<ExactFraction> shown_counts(const std::vector<Frac>& counts) {
  size_t last = 0;
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c].n != 0) last = c;
  }
  std::vector<ExactFraction> out;
  for (size_t c = 0; c <= last && c < counts.size(); ++c) {
    out.push_back(shown(counts[c]));
  }
  return out;
}

// The counts of `part` cards of a class of `whole` from the class's counts:
// given k of the class at the end, which k is uniformly random, so j of
// the part with chance C(part, j) C(whole - part, k - j) / C(whole, k).
std::vector<Frac> spread(const std::vector<Frac>& of_class, int32_t whole,
                         int32_t part) {
  if (part == whole) return of_class;
  std::vector<Frac> out(static_cast<size_t>(part) + 1);
  for (size_t k = 0; k < of_class.size(); ++k) {
    if (of_class[k].n == 0) continue;
    const int32_t held = static_cast<int32_t>(k);
    const cpp_int all = choose(whole, held);
    for (int32_t j = std::max(0, held - (whole - part));
         j <= std::min(part, held); ++j) {
      out[j] = plus(
          out[j],
          times(of_class[k],
                Frac{choose(part, j) * choose(whole - part, held - j), all}));
    }
  }
  return out;
}

// A pass's figures over the whole procedure: one deal, a kept hand of a
// redraw, or the sum over the rounds of a London mulligan, each round an
// independent deal of the whole deck reached when every round before it
// was shuffled back.
struct Figures {
  bool ok = false;
  std::vector<Frac> tallies;  // every slot as a fraction of all openings
  std::vector<Frac> kept_after;
  PassResult layout;  // the offsets of the last round's pass
  std::vector<Report> reports;
};

// Whether round `round` of a pass is the same deal as the one before it.
bool same_deal(const Model& m, const Model& last, int32_t round) {
  return round > 0 && m.bottomed == last.bottomed &&
         m.may_mulligan == last.may_mulligan &&
         m.start_weight == last.start_weight;
}

// `count(m, round, result)` counts a round's pass, false when it cannot.
template <class Count>
Figures figures_of(const DeckDescription& d, const Classes& classes,
                   const PassAim& aim, bool wants_detail, bool curve,
                   const Count& count) {
  Figures out;
  Frac reach{1, 1};
  // A round differs from the one before only in the cards it bottoms and
  // whether it may mulligan again: where neither differs (the first two
  // rounds of a free mulligan), it is the same deal with the same figures.
  PassResult r;
  Model last;
  for (int32_t round = 0;; ++round) {
    Model m;
    if (!build_model(d, classes, aim, round, m)) return out;
    m.wants_detail = wants_detail;
    m.curve = curve;
    if (!same_deal(m, last, round) && !count(m, round, r)) return out;
    last = m;
    if (out.tallies.empty()) {
      out.tallies.assign(r.tallies.size(), Frac{});
    }
    for (size_t t = 0; t < r.tallies.size(); ++t) {
      out.tallies[t] = plus(out.tallies[t], times(reach, r.tallies[t]));
    }
    out.layout = r;
    out.reports = m.reports;
    if (!m.london) break;
    out.kept_after.push_back(times(reach, r.tallies[kKept]));
    if (!m.may_mulligan) break;
    reach = times(reach, r.tallies[kShuffled]);
    if (reach.n == 0) break;
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    const Frac kept = out.tallies[kKept];
    if (kept.n != 0) {
      const Frac per_kept{kept.d, kept.n};
      for (size_t t = 0; t < out.tallies.size(); ++t) {
        if (t == kShuffled || t == kKept) continue;
        out.tallies[t] = times(out.tallies[t], per_kept);
      }
    }
  }
  out.ok = true;
  return out;
}

// The rounds one after another, within `budget`.
Figures figures_of(const DeckDescription& d, const Classes& classes,
                   const PassAim& aim, bool wants_detail, bool curve,
                   int64_t& budget, int32_t min_bits) {
  return figures_of(d, classes, aim, wants_detail, curve,
                    [&](const Model& m, int32_t, PassResult& r) {
                      return count_any_width(m, budget, min_bits, r);
                    });
}

// A round of a pass counted ahead, on a thread, and the work it took.
struct Ahead {
  bool ok = false;
  int64_t work = 0;
  PassResult result;
};

// A pass to count ahead, with what it tallies beyond its reports.
struct AheadAim {
  PassAim aim;
  bool wants_detail = false;
  bool curve = false;
};

// Counts every round of each pass of `aims` that figures_of() may ask for,
// each within `cap`, on up to `threads` threads: [pass][round].
std::vector<std::vector<Ahead>> count_ahead(const DeckDescription& d,
                                            const Classes& classes,
                                            const std::vector<AheadAim>& aims,
                                            int64_t cap, int32_t min_bits,
                                            int32_t threads) {
  struct Item {
    size_t aim;
    int32_t round;
    Model m;
  };
  std::vector<Item> items;
  std::vector<std::vector<Ahead>> ahead(aims.size());
  for (size_t a = 0; a < aims.size(); ++a) {
    Model last;
    for (int32_t round = 0;; ++round) {
      Model m;
      if (!build_model(d, classes, aims[a].aim, round, m)) break;
      m.wants_detail = aims[a].wants_detail;
      m.curve = aims[a].curve;
      ahead[a].emplace_back();
      if (!same_deal(m, last, round)) items.push_back({a, round, m});
      last = m;
      if (!m.london || !m.may_mulligan) break;
    }
  }
  share_work(std::min<int32_t>(threads, static_cast<int32_t>(items.size())),
             static_cast<int>(items.size()), [&](int i) {
               const Item& item = items[static_cast<size_t>(i)];
               Ahead& a = ahead[item.aim][static_cast<size_t>(item.round)];
               int64_t own = cap;
               a.ok = count_any_width(item.m, own, min_bits, a.result);
               a.work = cap - own;
               return true;
             });
  return ahead;
}

// The figures of pass `a` from its rounds counted ahead, each round's work
// taken from `budget` as if counted then: a round that took more than was
// left is over the budget, as it would have been.
Figures figures_ahead(const DeckDescription& d, const Classes& classes,
                      const PassAim& aim, bool wants_detail, bool curve,
                      const std::vector<Ahead>& rounds, int64_t& budget) {
  return figures_of(d, classes, aim, wants_detail, curve,
                    [&](const Model&, int32_t round, PassResult& r) {
                      const Ahead& a = rounds[static_cast<size_t>(round)];
                      if (a.work > budget) {
                        budget = -1;
                        return false;
                      }
                      if (!a.ok) return false;
                      budget -= a.work;
                      r = a.result;
                      return true;
                    });
}

}  // namespace

DeckSolving solve_deck(const DeckDescription& d, DeckDetail detail,
                       int64_t max_states, int32_t min_bits, int32_t threads) {
  // What the solver's arrays are sized by, as read_deck_description()
  // leaves it; checked once here, at the entry.
  HANDODDS_DCHECK(d.deck >= 1 && d.deck <= kDeckMaxCards);
  HANDODDS_DCHECK(d.hand >= 1 && d.hand <= kDeckMaxHand);
  HANDODDS_DCHECK(d.groups.size() <= static_cast<size_t>(kDeckMaxGroups));
  HANDODDS_DCHECK(d.draws.size() <= static_cast<size_t>(kDeckMaxDrawKinds));
  HANDODDS_DCHECK(d.roles.size() <= static_cast<size_t>(kDeckMaxRoles));
  HANDODDS_DCHECK(d.wants.size() <= static_cast<size_t>(kDeckMaxWants));
  HANDODDS_DCHECK(d.keeps.size() <= static_cast<size_t>(kDeckMaxKeeps));
  HANDODDS_DCHECK(max_states >= 0);
  HANDODDS_DCHECK(threads >= 1);
  DeckSolving solving;
  // The budget in units of work; what was spent is given back in states.
  const int64_t work =
      std::min(max_states, INT64_MAX / kStateWork / 4) * kStateWork;
  int64_t budget = work;
  const auto spent = [&] {
    return (work - std::max<int64_t>(budget, 0) + kStateWork - 1) / kStateWork;
  };
  const auto too_complex = [&] {
    solving.ok = false;
    solving.refusal.problem = DeckProblem::kTooComplex;
    solving.refusal.values = {std::to_string(max_states)};
    solving.states = spent();
    return solving;
  };
  const bool full = detail == DeckDetail::kFull;
  DeckOdds& odds = solving.odds;

  const Classes classes = classes_of(d);
  const size_t class_count = classes.groups.size();
  // A role whose members are groups of one class has counts that follow
  // from the class's, as a group's do.
  std::vector<int32_t> role_class(d.roles.size(), -1);
  for (size_t r = 0; r < d.roles.size(); ++r) {
    int32_t c = -1;
    for (const DeckRef& member : d.roles[r].members) {
      const int32_t of =
          member.item == DeckItem::kGroup ? classes.of[member.index] : -2;
      c = c == -1 || c == of ? of : -2;
    }
    role_class[r] = c >= 0 ? c : -1;
  }

  // The first pass: the question, each want line and the per-turn curve.
  bool question_plays = d.mulligan != DeckMulligan::kNone;
  for (const DeckDrawKind& kind : d.draws) {
    question_plays |= kind.copies > 0 && !kind.always;
  }
  // The roles and classes a pass reports.
  const auto reported = [&](const PassAim& aim, std::vector<bool>& classes_in,
                            std::vector<bool>& roles_in) {
    Model probe;
    if (!build_model(d, classes, aim, 0, probe)) return false;
    for (const Report& r : probe.reports) {
      if (r.cls >= 0) classes_in[r.cls] = true;
      if (r.role >= 0) roles_in[r.role] = true;
    }
    return true;
  };
  // A bound on the states of a pass, to compare passes by.
  const auto bound = [&](const PassAim& aim) {
    Model m;
    return build_model(d, classes, aim, 0, m) ? state_bound(m) : kUnbounded;
  };
  // The passes after a first that reports `classes_in` and `roles_in`: one
  // for each role it leaves that is not a class of its own, then one for
  // each class left (those the role passes report counted as reported).
  // False where a pass cannot be built.
  const auto passes_after = [&](std::vector<bool>& classes_in,
                                const std::vector<bool>& roles_in,
                                std::vector<PassAim>& passes) {
    std::vector<bool> unused(d.roles.size(), false);
    for (size_t r = 0; r < d.roles.size(); ++r) {
      if (roles_in[r] || role_class[r] >= 0) continue;
      PassAim aim;
      aim.roles.push_back(static_cast<int32_t>(r));
      aim.report_exact = true;
      aim.question = question_plays;
      if (!reported(aim, classes_in, unused)) return false;
      passes.push_back(aim);
    }
    for (size_t c = 0; c < class_count; ++c) {
      if (classes_in[c]) continue;
      PassAim aim;
      aim.split.push_back(static_cast<int32_t>(c));
      aim.report_exact = true;
      aim.question = question_plays;
      passes.push_back(aim);
    }
    return true;
  };
  // The first pass also counts the classes and roles it counts exactly
  // anyway and, when the question decides what is played, those of the
  // later passes that it carries at less cost than their own passes take,
  // by the bound on the states of each.
  PassAim first_aim;
  first_aim.report_exact = full;
  if (full && question_plays) {
    std::vector<bool> covered(class_count, false);
    std::vector<bool> roles_in(d.roles.size(), false);
    if (!reported(first_aim, covered, roles_in)) return too_complex();
    std::vector<PassAim> later;
    if (!passes_after(covered, roles_in, later)) return too_complex();
    uint64_t first_bound = bound(first_aim);
    for (const PassAim& aim : later) {
      PassAim both = first_aim;
      both.roles.insert(both.roles.end(), aim.roles.begin(), aim.roles.end());
      both.split.insert(both.split.end(), aim.split.begin(), aim.split.end());
      const uint64_t together = bound(both);
      if (together <= first_bound + bound(aim)) {
        first_aim = both;
        first_bound = together;
      }
    }
  }
  // The passes still to come: roles first (a role's pass counts its members
  // exactly, and so reports each class that its members make up), then
  // the classes left, then with a mulligan the prizes a class at a time
  // (without one each group's prized count is hypergeometric: the prizes
  // are P cards of the deck, each set of them as likely as any other
  // whatever the hand; a mulligan chooses the hand). Each keeps the
  // question's conditions when they decide what is played or kept. What
  // the first pass reports is known from its aim, before it is counted.
  std::vector<PassAim> later;
  if (full) {
    std::vector<bool> coming(class_count, false);
    std::vector<bool> first_roles(d.roles.size(), false);
    if (!reported(first_aim, coming, first_roles)) return too_complex();
    if (!passes_after(coming, first_roles, later)) return too_complex();
    if (d.prizes > 0 && d.mulligan != DeckMulligan::kNone) {
      for (size_t c = 0; c < class_count; ++c) {
        PassAim aim;
        aim.split.push_back(static_cast<int32_t>(c));
        aim.prized = true;
        aim.question = question_plays;
        later.push_back(aim);
      }
    }
  }
  std::vector<uint64_t> bounds;
  u128 to_come = 0;
  for (const PassAim& aim : later) {
    bounds.push_back(bound(aim));
    to_come += bounds.back();
  }
  u128 bounded = std::max<uint64_t>(1, bound(first_aim));
  // On threads the rounds of the passes are counted at once, and their
  // work then taken in order as if counted one after another, so that what
  // is answered or refused, and the budget spent, do not depend on the
  // threads. Every pass at once where their bounds are well within the
  // budget; otherwise the first, then the rest unless the first shows they
  // cannot fit.
  const bool curve = full && d.turn > 0;
  std::vector<AheadAim> aims{{first_aim, full, curve}};
  for (const PassAim& aim : later) aims.push_back({aim, false, false});
  const bool at_once =
      threads > 1 && aims.size() > 1 &&
      (bounded + to_come) * kStateWork * 8 <= static_cast<u128>(work);
  std::vector<std::vector<Ahead>> ahead;
  if (at_once) {
    ahead = count_ahead(d, classes, aims, budget, min_bits, threads);
  } else if (threads > 1 && d.mulligan == DeckMulligan::kLondon) {
    ahead = count_ahead(d, classes, {aims[0]}, budget, min_bits, threads);
  }
  const Figures first =
      ahead.empty()
          ? figures_of(d, classes, first_aim, full, curve, budget, min_bits)
          : figures_ahead(d, classes, first_aim, full, curve, ahead[0], budget);
  if (!first.ok) return too_complex();
  const std::vector<Frac>& t = first.tallies;
  if (d.mulligan == DeckMulligan::kRedraw) {
    if (t[kKept].n == 0) {
      solving.refusal.problem = DeckProblem::kKeepNeverMet;
      solving.refusal.line = d.mulligan_line;
      solving.states = spent();
      return solving;
    }
    odds.shuffled_back = shown(t[kShuffled]);
    odds.mean_redraws =
        shown(times(t[kShuffled], Frac{t[kKept].d, t[kKept].n}));
  }
  if (d.mulligan == DeckMulligan::kLondon) {
    for (const Frac& f : first.kept_after) {
      odds.kept_after.push_back(shown(f));
    }
    odds.keep_met = shown(t[kKeepMet]);
  }
  odds.question = shown(t[kQuestion]);
  if (full) {
    for (size_t w = 0; w < d.wants.size(); ++w) {
      odds.wants.push_back(shown(t[kFirstWant + w]));
    }
    for (int32_t turn = 0; turn < d.turn; ++turn) {
      odds.turns.push_back(shown(t[first.layout.curve_at + turn]));
    }
  }
  if (!full) {
    solving.ok = true;
    solving.states = spent();
    return solving;
  }

  // Each class's and role's counts: those the first pass counts exactly,
  // then a pass for each role left and each class left, with the question's
  // conditions kept only when they decide which cards are played or kept.
  std::vector<std::vector<Frac>> class_held(class_count);
  std::vector<std::vector<Frac>> class_prized(class_count);
  std::vector<bool> role_done(d.roles.size(), false);
  odds.role_held.resize(d.roles.size());
  const auto take = [&](const Figures& f) {
    for (size_t r = 0; r < f.reports.size(); ++r) {
      const Report& report = f.reports[r];
      const size_t at = f.layout.offsets[r];
      const std::vector<Frac> counts(
          f.tallies.begin() + static_cast<std::ptrdiff_t>(at),
          f.tallies.begin() + static_cast<std::ptrdiff_t>(at) + report.most +
              1);
      if (report.cls >= 0) {
        (report.prized ? class_prized : class_held)[report.cls] = counts;
      } else {
        odds.role_held[report.role] = shown_counts(counts);
        role_done[report.role] = true;
      }
    }
  };
  take(first);
  // Where the passes to come would clearly take more than the budget left,
  // by the work the passes so far took for their bounds, the description
  // is refused at once rather than once the budget is spent.
  const auto clearly_over = [&] {
    const u128 used = static_cast<u128>(work - std::max<int64_t>(budget, 0));
    return used * to_come > 2 * static_cast<u128>(budget) * bounded;
  };
  if (!at_once) {
    ahead.clear();
    if (threads > 1 && !later.empty() && !clearly_over()) {
      std::vector<AheadAim> rest(aims.begin() + 1, aims.end());
      ahead = count_ahead(d, classes, rest, budget, min_bits, threads);
      ahead.insert(ahead.begin(), std::vector<Ahead>{});
    }
  }
  for (size_t i = 0; i < later.size(); ++i) {
    if (clearly_over()) return too_complex();
    const Figures f =
        ahead.empty()
            ? figures_of(d, classes, later[i], false, false, budget, min_bits)
            : figures_ahead(d, classes, later[i], false, false, ahead[i + 1],
                            budget);
    if (!f.ok) return too_complex();
    take(f);
    bounded += bounds[i];
    to_come -= bounds[i];
  }
  odds.held.resize(d.groups.size());
  for (size_t g = 0; g < d.groups.size(); ++g) {
    const int32_t c = classes.of[g];
    odds.held[g] = shown_counts(
        spread(class_held[c], classes.copies[c], d.groups[g].copies));
  }
  for (size_t r = 0; r < d.roles.size(); ++r) {
    const int32_t c = role_class[r];
    if (role_done[r] || c < 0) continue;
    int32_t copies = 0;
    for (const DeckRef& member : d.roles[r].members) {
      copies += d.groups[member.index].copies;
    }
    odds.role_held[r] =
        shown_counts(spread(class_held[c], classes.copies[c], copies));
  }
  if (d.prizes > 0 && d.mulligan != DeckMulligan::kNone) {
    for (size_t g = 0; g < d.groups.size(); ++g) {
      const int32_t c = classes.of[g];
      odds.prized.push_back(shown_counts(
          spread(class_prized[c], classes.copies[c], d.groups[g].copies)));
    }
  } else if (d.prizes > 0) {
    const int32_t prizes = std::min(d.prizes, d.deck - d.hand);
    const cpp_int all = choose(d.deck, prizes);
    for (const DeckGroup& group : d.groups) {
      std::vector<ExactFraction> counts;
      const int32_t most = std::min(group.copies, prizes);
      for (int32_t c = 0; c <= most; ++c) {
        counts.push_back(shown(Frac{
            choose(group.copies, c) * choose(d.deck - group.copies, prizes - c),
            all}));
      }
      odds.prized.push_back(counts);
    }
  }
  solving.ok = true;
  solving.states = spent();
  return solving;
}

}  // namespace handodds
