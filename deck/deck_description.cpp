#include "deck/deck_description.h"

#include <algorithm>
#include <map>
#include <optional>

#include "deck/deck_text.h"
#include "deck/full_width.h"

namespace handodds {
namespace {

// A condition as written, resolved to its group once every line is read.
struct PendingCondition {
  std::string name;
  DeckRelation relation;
  int32_t count;
};

struct PendingWant {
  int32_t line;
  std::vector<PendingCondition> conditions;
  std::string text;
};

class Reader {
 public:
  DeckReading read(std::string_view text);

 private:
  bool read_line(int32_t line, const std::vector<std::string>& words);
  bool read_number(const std::string& word, const char* what, int32_t least,
                   int32_t most, int32_t& value);
  bool read_name(const std::string& word);
  bool read_condition(const std::string& word, PendingCondition& condition);
  bool need_words(const std::vector<std::string>& words, size_t least,
                  size_t most, const char* form);
  bool resolve();
  bool refuse(DeckProblem problem, std::vector<std::string> values = {}) {
    reading_.ok = false;
    reading_.refusal.problem = problem;
    reading_.refusal.line = line_;
    reading_.refusal.values = std::move(values);
    return false;
  }

  DeckReading reading_;
  int32_t line_ = 0;
  std::optional<int32_t> deck_line_;
  std::optional<int32_t> hand_line_;
  std::map<std::string, int32_t> name_lines_;
  // Group and draw lines in order, for the copies' running total.
  std::vector<std::pair<int32_t, int32_t>> copies_lines_;
  std::vector<PendingWant> wants_;
};

bool Reader::need_words(const std::vector<std::string>& words, size_t least,
                        size_t most, const char* form) {
  if (words.size() < least) {
    return refuse(DeckProblem::kMissingValue, {words[0], form});
  }
  if (words.size() > most) {
    return refuse(DeckProblem::kExtraWord, {echo_text(words[most])});
  }
  return true;
}

bool Reader::read_number(const std::string& word, const char* what,
                         int32_t least, int32_t most, int32_t& value) {
  int64_t magnitude = 0;
  if (word.empty()) return refuse(DeckProblem::kNotANumber, {what, ""});
  for (const char c : word) {
    if (c < '0' || c > '9') {
      return refuse(DeckProblem::kNotANumber, {what, echo_text(word)});
    }
    magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), int64_t{1} << 40);
  }
  if (magnitude < least || magnitude > most) {
    return refuse(
        DeckProblem::kOutOfRange,
        {what, echo_text(word), std::to_string(least), std::to_string(most)});
  }
  value = static_cast<int32_t>(magnitude);
  return true;
}

bool Reader::read_name(const std::string& word) {
  if (!name_allowed(word)) {
    return refuse(DeckProblem::kBadName, {echo_text(word)});
  }
  const auto [it, added] = name_lines_.emplace(word, line_);
  if (!added) {
    return refuse(DeckProblem::kNameUsedTwice,
                  {echo_text(word), std::to_string(it->second)});
  }
  return true;
}

bool Reader::read_condition(const std::string& word,
                            PendingCondition& condition) {
  const size_t op = word.find_first_of("<>=");
  if (op == std::string::npos || op == 0) {
    return refuse(DeckProblem::kMalformedCondition, {echo_text(word)});
  }
  size_t number_at = op + 1;
  if (word[op] == '=') {
    condition.relation = DeckRelation::kExactly;
  } else if (op + 1 < word.size() && word[op + 1] == '=') {
    condition.relation =
        word[op] == '>' ? DeckRelation::kAtLeast : DeckRelation::kAtMost;
    number_at = op + 2;
  } else {
    return refuse(DeckProblem::kMalformedCondition, {echo_text(word)});
  }
  condition.name = word.substr(0, op);
  const std::string number = word.substr(number_at);
  if (!name_allowed(condition.name) || number.empty() ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return refuse(DeckProblem::kMalformedCondition, {echo_text(word)});
  }
  return read_number(number, "count", 0, kDeckMaxCards, condition.count);
}

bool Reader::read_line(int32_t line, const std::vector<std::string>& words) {
  line_ = line;
  DeckDescription& d = reading_.description;
  const std::string& word = words[0];
  if (word == "deck" || word == "hand") {
    std::optional<int32_t>& seen = word == "deck" ? deck_line_ : hand_line_;
    if (seen) {
      return refuse(DeckProblem::kRepeatedLine, {word, std::to_string(*seen)});
    }
    seen = line;
    if (word == "deck") {
      return need_words(words, 2, 2, "deck N") &&
             read_number(words[1], "deck", 1, kDeckMaxCards, d.deck);
    }
    return need_words(words, 2, 2, "hand N") &&
           read_number(words[1], "hand", 1, kDeckMaxHand, d.hand);
  }
  if (word == "group") {
    if (static_cast<int32_t>(d.groups.size()) == kDeckMaxGroups) {
      return refuse(DeckProblem::kTooMany,
                    {"groups", std::to_string(kDeckMaxGroups)});
    }
    DeckGroup group;
    if (!need_words(words, 3, 3, "group NAME COPIES") || !read_name(words[1]) ||
        !read_number(words[2], "copies", 0, kDeckMaxCards, group.copies)) {
      return false;
    }
    group.name = words[1];
    copies_lines_.emplace_back(line, group.copies);
    d.groups.push_back(group);
    return true;
  }
  if (word == "draw") {
    if (static_cast<int32_t>(d.draws.size()) == kDeckMaxDrawKinds) {
      return refuse(DeckProblem::kTooMany,
                    {"draw_kinds", std::to_string(kDeckMaxDrawKinds)});
    }
    DeckDrawKind kind;
    if (!need_words(words, 4, 6, "draw NAME COPIES DRAWS [always] [each]") ||
        !read_name(words[1]) ||
        !read_number(words[2], "copies", 0, kDeckMaxCards, kind.copies) ||
        !read_number(words[3], "draws", 1, kDeckMaxDraws, kind.draws)) {
      return false;
    }
    for (size_t i = 4; i < words.size(); ++i) {
      bool& option = words[i] == "always" ? kind.always : kind.each;
      if ((words[i] != "always" && words[i] != "each") || option) {
        return refuse(DeckProblem::kUnknownWord, {echo_text(words[i])});
      }
      option = true;
    }
    kind.name = words[1];
    copies_lines_.emplace_back(line, kind.copies);
    d.draws.push_back(kind);
    return true;
  }
  if (word == "want") {
    if (static_cast<int32_t>(wants_.size()) == kDeckMaxWants) {
      return refuse(DeckProblem::kTooMany,
                    {"wants", std::to_string(kDeckMaxWants)});
    }
    if (!need_words(words, 2, 1 + kDeckMaxConditions, "want NAME>=A ...")) {
      if (words.size() > 1 + kDeckMaxConditions) {
        return refuse(DeckProblem::kTooMany,
                      {"conditions", std::to_string(kDeckMaxConditions)});
      }
      return false;
    }
    PendingWant want{line, {}, {}};
    for (size_t i = 1; i < words.size(); ++i) {
      PendingCondition condition{};
      if (!read_condition(words[i], condition)) return false;
      want.conditions.push_back(condition);
      if (i > 1) want.text += ' ';
      want.text += words[i];
    }
    wants_.push_back(want);
    return true;
  }
  return refuse(DeckProblem::kUnknownWord, {echo_text(word)});
}

// What needs every line read: names in conditions, the copies against the
// deck, the hand against the deck.
bool Reader::resolve() {
  DeckDescription& d = reading_.description;
  line_ = 0;
  if (!deck_line_) return refuse(DeckProblem::kNoDeck);
  if (wants_.empty()) return refuse(DeckProblem::kNoWant);
  int32_t total = 0;
  for (const auto& [line, copies] : copies_lines_) {
    total += copies;
    if (total > d.deck) {
      line_ = line;
      return refuse(DeckProblem::kCopiesOverDeck,
                    {std::to_string(total), std::to_string(d.deck)});
    }
  }
  if (d.hand > d.deck) {
    line_ = hand_line_ ? *hand_line_ : *deck_line_;
    return refuse(DeckProblem::kHandOverDeck,
                  {std::to_string(d.hand), std::to_string(d.deck)});
  }
  for (const PendingWant& pending : wants_) {
    line_ = pending.line;
    DeckWant want;
    want.text = pending.text;
    for (const PendingCondition& c : pending.conditions) {
      const auto group =
          std::find_if(d.groups.begin(), d.groups.end(),
                       [&](const DeckGroup& g) { return g.name == c.name; });
      if (group == d.groups.end()) {
        return refuse(DeckProblem::kNotAGroup, {echo_text(c.name)});
      }
      want.conditions.push_back({static_cast<int32_t>(group - d.groups.begin()),
                                 c.relation, c.count});
    }
    d.wants.push_back(want);
  }
  return true;
}

DeckReading Reader::read(std::string_view text) {
  if (text.size() > kDeckMaxBytes) {
    refuse(DeckProblem::kTooLong, {std::to_string(kDeckMaxBytes)});
    return reading_;
  }
  if (const std::optional<TextPosition> bad = first_invalid_utf8(text)) {
    line_ = bad->line;
    refuse(DeckProblem::kNotUtf8, {std::to_string(bad->column)});
    return reading_;
  }
  bool any = false;
  int32_t line = 0;
  for (const std::vector<std::string>& words :
       description_lines(fold_full_width(text))) {
    ++line;
    if (words.empty()) continue;
    any = true;
    if (!read_line(line, words)) return reading_;
  }
  if (!any) {
    refuse(DeckProblem::kEmpty);
    return reading_;
  }
  reading_.ok = resolve();
  return reading_;
}

}  // namespace

const char* deck_problem_code(DeckProblem problem) {
  switch (problem) {
    case DeckProblem::kTooLong:
      return "too_long";
    case DeckProblem::kNotUtf8:
      return "not_utf8";
    case DeckProblem::kEmpty:
      return "empty";
    case DeckProblem::kUnknownWord:
      return "unknown_word";
    case DeckProblem::kMissingValue:
      return "missing_value";
    case DeckProblem::kExtraWord:
      return "extra_word";
    case DeckProblem::kNotANumber:
      return "not_a_number";
    case DeckProblem::kOutOfRange:
      return "out_of_range";
    case DeckProblem::kRepeatedLine:
      return "repeated_line";
    case DeckProblem::kBadName:
      return "bad_name";
    case DeckProblem::kNameUsedTwice:
      return "name_used_twice";
    case DeckProblem::kTooMany:
      return "too_many";
    case DeckProblem::kCopiesOverDeck:
      return "copies_over_deck";
    case DeckProblem::kHandOverDeck:
      return "hand_over_deck";
    case DeckProblem::kMalformedCondition:
      return "malformed_condition";
    case DeckProblem::kNotAGroup:
      return "not_a_group";
    case DeckProblem::kNoDeck:
      return "no_deck";
    case DeckProblem::kNoWant:
      return "no_want";
    case DeckProblem::kTooComplex:
      return "too_complex";
  }
  return "unknown";
}

DeckReading read_deck_description(std::string_view text) {
  return Reader().read(text);
}

DeckDescription console_question(int32_t deck, int32_t targets) {
  DeckDescription d;
  d.deck = deck;
  d.hand = 6;
  const int32_t copies = std::min(targets, deck);
  d.groups.push_back({kConsoleTargetName, copies});
  if (copies < deck) d.draws.push_back({"extra", 1, 3, false, false});
  d.wants.push_back({{{0, DeckRelation::kAtLeast, 1}},
                     std::string(kConsoleTargetName) + ">=1"});
  return d;
}

}  // namespace handodds
