#include "web/deck_engine.h"

#include <string>
#include <string_view>
#include <vector>

#include "dealer/dealt_odds.h"
#include "dealer/deck_dealer.h"
#include "dealer/share_interval.h"
#include "deck/deck_description.h"
#include "deck/deck_solver.h"
#include "deck/deck_vary.h"
#include "deck/deck_words.h"
#include "deck/exact_fraction.h"
#include "decklist/deck_list.h"
#include "decklist/list_description.h"
#include "decklist/list_words.h"
#include "odds/percentage.h"

using namespace handodds;

namespace {

// Openings dealt for a description beyond the exact budget: enough for
// intervals of about a third of a per cent, few enough to answer as the
// player types.
constexpr uint64_t kPageDealtOpenings = 1000000;
// handodds-exact's seed when none is given, so that --simulate 1000000
// deals the page's figures again.
constexpr uint64_t kPageDealSeed = 1;

// A JSON string: names and echoed text are UTF-8 already; quotes,
// backslashes and control characters are escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // A plain char may be signed, and UTF-8 bytes from 0x80 up would then be negative and pass the
    // test for control characters below.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string refusal_json(const DeckRefusal& refusal) {
  std::string out = "{\"ok\":false,\"code\":";
  out += quoted(deck_problem_code(refusal.problem));
  out += ",\"line\":" + std::to_string(refusal.line) + ",\"values\":[";
  for (size_t i = 0; i < refusal.values.size(); ++i) {
    if (i > 0) out += ',';
    out += quoted(refusal.values[i]);
  }
  // Worded here, from the words the console prints, so that the page keeps
  // no copy of them; the page puts the line in front.
  out += "],\"words\":{\"en\":";
  out += quoted(deck_refusal_words(refusal, DeckLanguage::kEnglish) + ".");
  out += ",\"ja\":";
  out += quoted(deck_refusal_words(refusal, DeckLanguage::kJapanese));
  return out + "}}";
}

std::string_view described(const char* text, int32_t length) {
  return {text, static_cast<size_t>(length)};
}

const char* relation_text(DeckRelation relation) {
  switch (relation) {
    case DeckRelation::kAtLeast:
      return ">=";
    case DeckRelation::kAtMost:
      return "<=";
    case DeckRelation::kExactly:
      return "=";
  }
  return ">=";
}

// The name a condition stands on, as the description wrote it.
const std::string& condition_name(const DeckDescription& d,
                                  const DeckCondition& c) {
  switch (c.item) {
    case DeckItem::kCard:
      return d.draws[c.index].name;
    case DeckItem::kRole:
      return d.roles[c.index].name;
    case DeckItem::kGroup:
    case DeckItem::kOther:
      break;
  }
  return d.groups[c.index].name;
}

// Want or keep lines as the page's form shows them.
std::string lines_json(const DeckDescription& d,
                       const std::vector<DeckWant>& lines) {
  const auto flag = [](bool b) { return b ? "true" : "false"; };
  std::string out = "[";
  for (size_t w = 0; w < lines.size(); ++w) {
    if (w > 0) out += ',';
    out += "{\"conditions\":[";
    const std::vector<DeckCondition>& conditions = lines[w].conditions;
    for (size_t i = 0; i < conditions.size(); ++i) {
      const DeckCondition& c = conditions[i];
      if (i > 0) out += ',';
      out += "{\"name\":" + quoted(condition_name(d, c)) +
             ",\"prized\":" + flag(c.prized) + ",\"relation\":\"" +
             relation_text(c.relation) +
             "\",\"count\":" + std::to_string(c.count) + "}";
    }
    out += "]}";
  }
  return out + "]";
}

// What the page's form shows of a description, as the reader read it: the
// deck, the hand, the turn (0 without a turn line) and whether on the draw,
// the prizes (0 without), the groups, the draw cards, the search cards, the
// roles with their
// members' names, the want lines, the
// mulligan ("none", "london" or "redraw") with its smallest hand (0 but for
// London) and "free", the keep lines, and the bottom line's names in its
// order ("other" for the other cards).
std::string description_json(const DeckDescription& d) {
  const auto flag = [](bool b) { return b ? "true" : "false"; };
  std::string out = "{\"deck\":" + std::to_string(d.deck) +
                    ",\"hand\":" + std::to_string(d.hand) +
                    ",\"turn\":" + std::to_string(d.turn) +
                    ",\"onTheDraw\":" + flag(d.on_the_draw) +
                    ",\"prizes\":" + std::to_string(d.prizes) + ",\"groups\":[";
  for (size_t g = 0; g < d.groups.size(); ++g) {
    if (g > 0) out += ',';
    out += "{\"name\":" + quoted(d.groups[g].name) +
           ",\"copies\":" + std::to_string(d.groups[g].copies) + "}";
  }
  out += "],\"draws\":[";
  bool first = true;
  for (const DeckDrawKind& k : d.draws) {
    if (k.search()) continue;
    if (!first) out += ',';
    first = false;
    out += "{\"name\":" + quoted(k.name) +
           ",\"copies\":" + std::to_string(k.copies) +
           ",\"draws\":" + std::to_string(k.draws) +
           ",\"always\":" + flag(k.always) + ",\"each\":" + flag(k.each) + "}";
  }
  // Search cards, each with its place among the draw and search cards
  // (`at`), since they are played in the order of their lines.
  out += "],\"searches\":[";
  first = true;
  for (size_t k = 0; k < d.draws.size(); ++k) {
    const DeckDrawKind& c = d.draws[k];
    if (!c.search()) continue;
    if (!first) out += ',';
    first = false;
    out += "{\"name\":" + quoted(c.name) +
           ",\"copies\":" + std::to_string(c.copies) +
           ",\"target\":" + quoted(d.groups[c.target].name) +
           ",\"count\":" + std::to_string(c.draws) +
           ",\"always\":" + flag(c.always) + ",\"each\":" + flag(c.each) +
           ",\"at\":" + std::to_string(k) + "}";
  }
  out += "],\"roles\":[";
  for (size_t r = 0; r < d.roles.size(); ++r) {
    if (r > 0) out += ',';
    out += "{\"name\":" + quoted(d.roles[r].name) + ",\"members\":[";
    const std::vector<DeckRef>& members = d.roles[r].members;
    for (size_t m = 0; m < members.size(); ++m) {
      if (m > 0) out += ',';
      out += quoted(members[m].item == DeckItem::kCard
                        ? d.draws[members[m].index].name
                        : d.groups[members[m].index].name);
    }
    out += "]}";
  }
  out += "],\"wants\":" + lines_json(d, d.wants);
  const char* mulligan = d.mulligan == DeckMulligan::kLondon   ? "london"
                         : d.mulligan == DeckMulligan::kRedraw ? "redraw"
                                                               : "none";
  out += std::string(",\"mulligan\":\"") + mulligan +
         "\",\"smallest\":" + std::to_string(d.smallest) +
         ",\"free\":" + flag(d.free) + ",\"keeps\":" + lines_json(d, d.keeps) +
         ",\"bottom\":[";
  for (size_t b = 0; b < d.bottom.size(); ++b) {
    if (b > 0) out += ',';
    const DeckRef& ref = d.bottom[b];
    out += quoted(ref.item == DeckItem::kOther  ? std::string("other")
                  : ref.item == DeckItem::kCard ? d.draws[ref.index].name
                                                : d.groups[ref.index].name);
  }
  return out + "]}";
}

// Only the group numbers a description has are asked about.
bool group_known(const DeckDescription& d, int32_t group) {
  return group >= 0 && static_cast<size_t>(group) < d.groups.size();
}

std::string unknown_group_json(int32_t group) {
  DeckRefusal refusal;
  refusal.problem = DeckProblem::kNotAGroup;
  refusal.values = {std::to_string(group)};
  return refusal_json(refusal);
}

// The figures of a description as the page shows them.
std::string odds_json(const DeckDescription& d, const DeckOdds& odds,
                      int64_t states) {
  std::string answer =
      "{\"ok\":true,\"question\":" + quoted(percent_text(odds.question));
  answer += ",\"wants\":[";
  for (size_t w = 0; w < odds.wants.size(); ++w) {
    if (w > 0) answer += ',';
    answer += "{\"text\":" + quoted(d.wants[w].text) +
              ",\"percent\":" + quoted(percent_text(odds.wants[w])) + "}";
  }
  answer += "],\"held\":[";
  for (size_t g = 0; g < odds.held.size(); ++g) {
    if (g > 0) answer += ',';
    answer +=
        "{\"name\":" + quoted(d.groups[g].name) +
        ",\"copies\":" + std::to_string(d.groups[g].copies) +
        ",\"most\":" + std::to_string(most_copies(d, static_cast<int32_t>(g))) +
        ",\"percents\":[";
    for (size_t c = 0; c < odds.held[g].size(); ++c) {
      if (c > 0) answer += ',';
      answer += quoted(percent_text(odds.held[g][c]));
    }
    answer += "]}";
  }
  answer += "]";
  // The grown opening's figures, each only where the description has it.
  const auto percents = [](const std::vector<ExactFraction>& figures) {
    std::string list = "[";
    for (size_t i = 0; i < figures.size(); ++i) {
      if (i > 0) list += ',';
      list += quoted(percent_text(figures[i]));
    }
    return list + "]";
  };
  const auto named = [&](const char* key, const auto& names,
                         const std::vector<std::vector<ExactFraction>>& all) {
    answer += ",\"" + std::string(key) + "\":[";
    for (size_t i = 0; i < all.size(); ++i) {
      if (i > 0) answer += ',';
      answer += "{\"name\":" + quoted(names[i].name) +
                ",\"percents\":" + percents(all[i]) + "}";
    }
    answer += "]";
  };
  if (!odds.turns.empty()) answer += ",\"turns\":" + percents(odds.turns);
  if (!d.roles.empty()) named("roles", d.roles, odds.role_held);
  if (!odds.prized.empty()) named("prized", d.groups, odds.prized);
  if (d.mulligan == DeckMulligan::kLondon) {
    answer += ",\"keptAfter\":" + percents(odds.kept_after) +
              ",\"keepMet\":" + quoted(percent_text(odds.keep_met));
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    ExactFraction mean = odds.mean_redraws;
    mean.denominator += "00";  // the number itself, not a per cent
    answer += ",\"shuffledBack\":" + quoted(percent_text(odds.shuffled_back)) +
              ",\"meanRedraws\":" + quoted(percent_text(mean));
  }
  answer += ",\"states\":" + std::to_string(states);
  answer += ",\"description\":" + description_json(d) + "}";
  return answer;
}

// A dealt figure's 99.9% interval, as the console prints it.
std::string interval_json(uint64_t hits, uint64_t openings) {
  const ShareInterval i = wilson_interval(hits, openings);
  return quoted(format_percentage(100.0 * i.low) + "% to " +
                format_percentage(100.0 * i.high) + "%");
}

// The intervals of the dealt figures, in the shape of the figures:
// {"question":..., "wants":[...], "turns":[...], "held":[[...]],
//  "roles":[[...]], "prized":[[...]], "keptAfter":[...], "keepMet":...,
//  "shuffledBack":...}, each distribution as long as its figures.
std::string intervals_json(const DeckDescription& d, const DeckDealt& t) {
  const uint64_t n = t.openings;
  const auto list = [&](const std::vector<uint64_t>& counts, bool cut) {
    size_t last = counts.size();
    if (cut) {
      last = 0;
      for (size_t c = 0; c < counts.size(); ++c) {
        if (counts[c] != 0) last = c + 1;
      }
      if (last == 0 && !counts.empty()) last = 1;
    }
    std::string out = "[";
    for (size_t c = 0; c < last; ++c) {
      if (c > 0) out += ',';
      out += interval_json(counts[c], n);
    }
    return out + "]";
  };
  const auto lists = [&](const std::vector<std::vector<uint64_t>>& all) {
    std::string out = "[";
    for (size_t i = 0; i < all.size(); ++i) {
      if (i > 0) out += ',';
      out += list(all[i], true);
    }
    return out + "]";
  };
  std::string out =
      "{\"question\":" + interval_json(t.question, n) +
      ",\"wants\":" + list(t.wants, false) +
      ",\"turns\":" + (d.turn > 0 ? list(t.question_at_turn, false) : "[]") +
      ",\"held\":" + lists(t.held) + ",\"roles\":" + lists(t.role_held) +
      ",\"prized\":" + lists(t.prized);
  if (d.mulligan == DeckMulligan::kLondon) {
    out += ",\"keptAfter\":" + list(t.mulligans, true) +
           ",\"keepMet\":" + interval_json(t.keep_met, n);
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    out += ",\"shuffledBack\":" + interval_json(t.first_hand_back, n);
  }
  return out + "}";
}

// A dealt card by its name: a group's, a draw or search card's, or "" for
// the other cards.
std::string card_name(const DeckDescription& d, const DealtCard& c) {
  if (c.group >= 0) return d.groups[c.group].name;
  if (c.card >= 0) return d.draws[c.card].name;
  return std::string();
}

std::string cards_json(const DeckDescription& d,
                       const std::vector<DealtCard>& cards) {
  std::string out = "[";
  for (size_t i = 0; i < cards.size(); ++i) {
    if (i > 0) out += ',';
    out += quoted(card_name(d, cards[i]));
  }
  return out + "]";
}

// The counts of a dealt batch as one list, so that the page's workers can
// each deal a piece and the page add the pieces up, entry by entry: the
// openings, the question, the keep line met, the first hands shuffled back,
// the hands shuffled back, whether an opening was given up (0 or 1), then
// each want line, each turn, each count of mulligans, and each count of
// each group held, role held and group prized. The length depends on the
// description alone.
std::vector<uint64_t> flat_counts(const DeckDealt& t) {
  std::vector<uint64_t> out = {t.openings, t.question,
                               t.keep_met, t.first_hand_back,
                               t.redraws,  t.abandoned ? 1u : 0u};
  const auto append = [&](const std::vector<uint64_t>& v) {
    out.insert(out.end(), v.begin(), v.end());
  };
  append(t.wants);
  append(t.question_at_turn);
  append(t.mulligans);
  for (const auto& v : t.held) append(v);
  for (const auto& v : t.role_held) append(v);
  for (const auto& v : t.prized) append(v);
  return out;
}

// The counts of no opening, in the description's shape.
DeckDealt empty_counts(const DeckDescription& d) {
  return deal_deck(d, kPageDealSeed, 0, 0, 1);
}

// Fills `t` (in its description's shape) from `size` counts in
// flat_counts' order, each a whole number below 2^53 as the page's numbers
// hold them; false when they are not such a list.
bool read_flat_counts(const double* counts, int32_t size, DeckDealt& t) {
  if (size < 0 || static_cast<size_t>(size) != flat_counts(t).size()) {
    return false;
  }
  size_t at = 0;
  bool whole = true;
  const auto next = [&]() -> uint64_t {
    const double c = counts[at++];
    if (!(c >= 0 && c <= 9007199254740992.0) ||
        c != static_cast<double>(static_cast<uint64_t>(c))) {
      whole = false;
      return 0;
    }
    return static_cast<uint64_t>(c);
  };
  const auto fill = [&](std::vector<uint64_t>& v) {
    for (uint64_t& c : v) c = next();
  };
  t.openings = next();
  t.question = next();
  t.keep_met = next();
  t.first_hand_back = next();
  t.redraws = next();
  t.abandoned = next() != 0;
  fill(t.wants);
  fill(t.question_at_turn);
  fill(t.mulligans);
  for (auto& v : t.held) fill(v);
  for (auto& v : t.role_held) fill(v);
  for (auto& v : t.prized) fill(v);
  return whole && t.openings > 0;
}

}  // namespace

extern "C" {

const char* deck_engine_solve(const char* text, int32_t length) {
  static std::string answer;
  const DeckReading reading = read_deck_description(described(text, length));
  if (!reading.ok) return (answer = refusal_json(reading.refusal)).c_str();
  const DeckDescription& d = reading.description;
  const DeckSolving solving = solve_deck(d);
  if (solving.ok)
    return (answer = odds_json(d, solving.odds, solving.states)).c_str();
  if (solving.refusal.problem != DeckProblem::kTooComplex) {
    return (answer = refusal_json(solving.refusal)).c_str();
  }
  // Beyond the budget the openings are dealt, as the console deals them,
  // fewer of them, in pieces the page hands to its workers.
  answer = "{\"ok\":true,\"deal\":{\"openings\":" +
           std::to_string(kPageDealtOpenings) +
           ",\"seed\":" + std::to_string(kPageDealSeed) +
           ",\"chunk\":" + std::to_string(kDealChunk) + ",\"counts\":" +
           std::to_string(flat_counts(empty_counts(d)).size()) +
           "},\"description\":" + description_json(d) + "}";
  return answer.c_str();
}

const char* deck_engine_deal(const char* text, int32_t length, uint32_t first,
                             uint32_t count) {
  static std::string answer;
  const DeckReading reading = read_deck_description(described(text, length));
  if (!reading.ok) return (answer = refusal_json(reading.refusal)).c_str();
  const DeckDealt dealt =
      deal_deck(reading.description, kPageDealSeed, first, count, 1);
  answer = "{\"ok\":true,\"counts\":[";
  const std::vector<uint64_t> counts = flat_counts(dealt);
  for (size_t i = 0; i < counts.size(); ++i) {
    if (i > 0) answer += ',';
    answer += std::to_string(counts[i]);
  }
  answer += "]}";
  return answer.c_str();
}

const char* deck_engine_dealt(const char* text, int32_t length,
                              const double* counts, int32_t size) {
  static std::string answer;
  const DeckReading reading = read_deck_description(described(text, length));
  if (!reading.ok) return (answer = refusal_json(reading.refusal)).c_str();
  const DeckDescription& d = reading.description;
  DeckDealt dealt = empty_counts(d);
  if (!read_flat_counts(counts, size, dealt)) return "";
  if (dealt.abandoned) {
    DeckRefusal refusal;
    refusal.problem = DeckProblem::kKeepNeverMet;
    refusal.line = d.mulligan_line;
    return (answer = refusal_json(refusal)).c_str();
  }
  answer = odds_json(d, dealt_odds(d, dealt), 0);
  answer.pop_back();
  answer += ",\"simulated\":{\"openings\":" + std::to_string(dealt.openings) +
            ",\"seed\":" + std::to_string(kPageDealSeed) +
            ",\"overBudget\":" + std::to_string(kDeckMaxStates) +
            "},\"intervals\":" + intervals_json(d, dealt) + "}";
  return answer.c_str();
}

const char* deck_engine_vary(const char* text, int32_t length, int32_t group) {
  static std::string answer;
  const DeckReading reading = read_deck_description(described(text, length));
  if (!reading.ok) return (answer = refusal_json(reading.refusal)).c_str();
  if (!group_known(reading.description, group)) {
    return (answer = unknown_group_json(group)).c_str();
  }
  const DeckVarying varying = vary_group(reading.description, group);
  if (!varying.ok) return (answer = refusal_json(varying.refusal)).c_str();
  answer = "{\"ok\":true,\"rows\":[";
  for (size_t i = 0; i < varying.rows.size(); ++i) {
    if (i > 0) answer += ',';
    answer += "{\"copies\":" + std::to_string(varying.rows[i].copies) +
              ",\"percent\":" + quoted(percent_text(varying.rows[i].question)) +
              "}";
  }
  answer += "]}";
  return answer.c_str();
}

const char* deck_engine_fewest(const char* text, int32_t length, int32_t group,
                               int32_t whole, const char* decimals) {
  static std::string answer;
  const DeckReading reading = read_deck_description(described(text, length));
  if (!reading.ok) return (answer = refusal_json(reading.refusal)).c_str();
  if (!group_known(reading.description, group)) {
    return (answer = unknown_group_json(group)).c_str();
  }
  DecimalPercent p;
  p.whole = whole;
  p.decimals = decimals;
  const DeckVarying varying =
      fewest_copies_reaching(reading.description, group, p);
  if (!varying.ok) return (answer = refusal_json(varying.refusal)).c_str();
  answer = "{\"ok\":true,\"fewest\":" +
           std::to_string(varying.fewest ? *varying.fewest : -1) + "}";
  return answer.c_str();
}

const char* deck_engine_list(const char* text, int32_t length) {
  static std::string answer;
  const DeckListReading reading = read_deck_list(described(text, length));
  if (!reading.ok) {
    const DeckListRefusal& r = reading.refusal;
    answer =
        "{\"ok\":false,\"code\":" + quoted(deck_list_problem_code(r.problem)) +
        ",\"line\":" + std::to_string(r.line) + ",\"words\":{\"en\":" +
        quoted(list_refusal_words(r, DeckLanguage::kEnglish)) +
        ",\"ja\":" + quoted(list_refusal_words(r, DeckLanguage::kJapanese)) +
        "}}";
    return answer.c_str();
  }
  answer = "{\"ok\":true,\"text\":" + quoted(list_description(reading.list)) +
           ",\"cards\":[";
  const std::vector<ListGroup> groups = list_groups(reading.list);
  for (size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) answer += ',';
    answer += "{\"group\":" + quoted(groups[i].group) +
              ",\"name\":" + quoted(groups[i].shown) +
              ",\"copies\":" + std::to_string(groups[i].copies) + "}";
  }
  answer += "]}";
  return answer.c_str();
}

const char* deck_engine_sample(const char* text, int32_t length,
                               uint32_t seed) {
  static std::string answer;
  const DeckReading reading = read_deck_description(described(text, length));
  if (!reading.ok) return (answer = refusal_json(reading.refusal)).c_str();
  const DeckDescription& d = reading.description;
  const DealtOpening o = deal_opening(d, seed);
  const auto flag = [](bool b) { return b ? "true" : "false"; };
  answer = "{\"ok\":true,\"seed\":" + std::to_string(seed) +
           ",\"held\":" + cards_json(d, o.held) +
           ",\"prized\":" + cards_json(d, o.prized) +
           ",\"bottomed\":" + cards_json(d, o.bottomed) +
           ",\"mulligans\":" + std::to_string(o.mulligans) +
           ",\"redraws\":" + std::to_string(o.redraws) +
           ",\"question\":" + flag(o.question) + ",\"turns\":[";
  for (size_t t = 0; t < o.question_at_turn.size(); ++t) {
    if (t > 0) answer += ',';
    answer += flag(o.question_at_turn[t]);
  }
  answer += "]}";
  return answer.c_str();
}

}  // extern "C"
