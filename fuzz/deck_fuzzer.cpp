// Feeds arbitrary bytes to the deck description's reader, and what it
// accepts to the solver with a small state budget, so that every input
// finishes quickly. Fails on a crash, a sanitizer report, a refusal or a
// name that holds an invisible character, or odds that do not add up: each
// group's and role's counts held and each group's prized must sum to
// exactly 1, as must the odds of keeping after 0, 1, 2, ... mulligans, the
// question's odds must lie between the likeliest want line's and the sum of
// all of them, and the per-turn curve must end at the question's odds.
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "deck/deck_words.h"
#include "exact_io/deck_report.h"
#include "text/unicode_class.h"
#include "text/utf8.h"

namespace {

using boost::multiprecision::cpp_int;
using handodds::ExactFraction;

constexpr int64_t kFuzzStates = 20000;

struct Fraction {
  cpp_int n;
  cpp_int d;
};

Fraction value(const ExactFraction& f) {
  Fraction v{cpp_int(f.numerator), cpp_int(f.denominator)};
  if (v.d == 0 || v.n > v.d) std::abort();
  return v;
}

bool less(const Fraction& a, const Fraction& b) {
  return a.n * b.d < b.n * a.d;
}

Fraction sum(const Fraction& a, const Fraction& b) {
  return {a.n * b.d + b.n * a.d, a.d * b.d};
}

// UTF-8 with no invisible character (controls, format characters, fillers
// and the like) but, where lines are allowed, line feeds.
void check_text(const std::string& text, bool lines = false) {
  for (size_t at = 0; at < text.size();) {
    const handodds::Utf8Char c = handodds::utf8_char_at(text, at);
    if (c.length == 0) std::abort();
    at += c.length;
    if (lines && c.code_point == '\n') continue;
    if (handodds::unicode_class(c.code_point) ==
        handodds::UnicodeClass::kInvisible) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const handodds::DeckReading reading = handodds::read_deck_description(text);
  if (!reading.ok) {
    for (const std::string& v : reading.refusal.values) check_text(v);
    check_text(handodds::deck_refusal_message(reading.refusal));
    check_text(handodds::deck_refusal_words(reading.refusal,
                                            handodds::DeckLanguage::kJapanese));
    return 0;
  }
  const handodds::DeckDescription& d = reading.description;
  // A name is visible to its last character.
  for (const handodds::DeckGroup& g : d.groups) check_text(g.name);
  for (const handodds::DeckDrawKind& k : d.draws) check_text(k.name);
  for (const handodds::DeckRole& r : d.roles) check_text(r.name);
  const handodds::DeckSolving solving =
      handodds::solve_deck(d, handodds::DeckDetail::kFull, kFuzzStates);
  if (!solving.ok) {
    if (solving.refusal.problem != handodds::DeckProblem::kTooComplex &&
        solving.refusal.problem != handodds::DeckProblem::kKeepNeverMet) {
      std::abort();
    }
    return 0;
  }
  const handodds::DeckOdds& odds = solving.odds;
  if (odds.wants.size() != d.wants.size() ||
      odds.held.size() != d.groups.size()) {
    std::abort();
  }
  const Fraction question = value(odds.question);
  Fraction all{0, 1};
  for (const ExactFraction& w : odds.wants) {
    const Fraction want = value(w);
    if (less(question, want)) std::abort();
    all = sum(all, want);
  }
  if (less(all, question)) std::abort();
  const auto whole = [](const std::vector<ExactFraction>& counts) {
    Fraction total{0, 1};
    for (const ExactFraction& c : counts) total = sum(total, value(c));
    if (total.n != total.d) std::abort();
  };
  for (const auto& counts : odds.held) whole(counts);
  for (const auto& counts : odds.role_held) whole(counts);
  for (const auto& counts : odds.prized) whole(counts);
  if (odds.role_held.size() != d.roles.size()) std::abort();
  if (odds.turns.size() != static_cast<size_t>(d.turn)) std::abort();
  if (d.turn > 0 && odds.turns.back() != odds.question) std::abort();
  if (d.mulligan == handodds::DeckMulligan::kLondon) {
    whole(odds.kept_after);
  }
  check_text(handodds::format_deck_csv(d, odds, true), true);
  check_text(handodds::format_deck_report(d, odds, true), true);
  // The quick view of the question must agree with the full count.
  const handodds::DeckSolving quick =
      handodds::solve_deck(d, handodds::DeckDetail::kQuestionOnly, kFuzzStates);
  if (quick.ok && quick.odds.question != odds.question) std::abort();
  return 0;
}
