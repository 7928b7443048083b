/*
 * Turns the text of a deck description into a DeckDescription, or into a single refusal that names
 * the problem, the line and the words at fault. Reading takes two passes: read_line() checks each
 * line as it comes and sets names aside in the Pending lists, and resolve() turns those names into
 * indices once the whole text is known, since a line may name something written further down. A
 * failed check goes through refuse(), whose false runs up through the callers, so the first
 * problem found ends the reading. The functions at the end work on a finished description and need
 * no reader.
 */
#include "deck/deck_description.h"

#include <algorithm>
#include <map>
#include <optional>

#include "deck/deck_text.h"
#include "deck/deck_words.h"
#include "deck/full_width.h"

namespace handodds {
namespace {

// A condition as written, resolved to its group once every line is read.
struct PendingCondition {
  // Without its "@prize" ending, which is kept as `prized`; `text` keeps the whole word for
  // refusals.
  std::string name;
  DeckRelation relation;
  int32_t count;
  bool prized;
  std::string text;
};

// A want or keep line; its text is its conditions joined by single spaces, however they were
// spaced in the description.
struct PendingWant {
  int32_t line;
  std::vector<PendingCondition> conditions;
  std::string text;
};

// A line whose names are resolved once every line is read.
struct PendingNames {
  int32_t line;
  std::vector<std::string> names;
};

// Reads one text: its members gather across calls and nothing resets them, so another text needs
// another Reader.
class Reader {
 public:
  DeckReading read(std::string_view text);

 private:
  bool read_line(int32_t line, const std::vector<std::string>& words);
  bool read_number(const std::string& word, const char* what, int32_t least,
                   int32_t most, int32_t& value);
  bool read_name(const std::string& word);
  bool read_condition(const std::string& word, PendingCondition& condition);
  bool read_conditions(const std::vector<std::string>& words, const char* form,
                       PendingWant& want);
  bool read_card(const std::vector<std::string>& words, bool search);
  bool need_words(const std::vector<std::string>& words, size_t least,
                  size_t most, const char* form);
  bool seen_once(const std::string& word, std::optional<int32_t>& seen);
  bool resolve();
  bool resolve_wants(const std::vector<PendingWant>& pending,
                     std::vector<DeckWant>& wants);
  bool find(const std::string& name, DeckRef& ref) const;
  // Returns false in every case so that a check can end with `return refuse(...)`. The refusal
  // takes its line from line_, which must be set to the line at fault first. A later call replaces
  // the problem, line and values of an earlier one.
  bool refuse(DeckProblem problem, std::vector<std::string> values = {}) {
    reading_.ok = false;
    reading_.refusal.problem = problem;
    reading_.refusal.line = line_;
    reading_.refusal.values = std::move(values);
    return false;
  }

  DeckReading reading_;
  // The line being read or, in resolve(), the line a refusal would blame; 0 blames no line in
  // particular.
  int32_t line_ = 0;
  // For each of the lines allowed once, where it was written; empty while it has not been seen,
  // which resolve() also uses to tell what is absent.
  std::optional<int32_t> deck_line_;
  std::optional<int32_t> hand_line_;
  std::optional<int32_t> turn_line_;
  std::optional<int32_t> prize_line_;
  std::optional<int32_t> mulligan_line_;
  std::optional<int32_t> bottom_line_;
  // Groups, cards and roles share this one set of names, so that a name anywhere in the text has
  // one meaning.
  std::map<std::string, int32_t> name_lines_;
  // Group, draw and search lines in order, for the copies' running total.
  std::vector<std::pair<int32_t, int32_t>> copies_lines_;
  std::vector<PendingWant> wants_;
  std::vector<PendingWant> keeps_;
  // Entry r holds the member names of description.roles[r]; the two lists must grow together.
  std::vector<PendingNames> roles_;
  // Each search card's index and its target's name.
  std::vector<std::pair<size_t, PendingNames>> targets_;
  std::optional<PendingNames> bottom_;
};

// Both bounds count the line's first word too: "deck N" is 2 words. Requires words not to be
// empty.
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

// Takes digits alone, so a sign is refused as no number. `value` is written only on success.
bool Reader::read_number(const std::string& word, const char* what,
                         int32_t least, int32_t most, int32_t& value) {
  int64_t magnitude = 0;
  if (word.empty()) return refuse(DeckProblem::kNotANumber, {what, ""});
  for (const char c : word) {
    if (c < '0' || c > '9') {
      return refuse(DeckProblem::kNotANumber, {what, echo_text(word)});
    }
    // Held at 2^40, so a word of any length cannot overflow: the next step is at most 2^40 * 10 +
    // 9, well within 64 bits. The cap is above every int32_t `most`, so a number cut down to it is
    // still refused as out of range.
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
  // "other" is kept for the bottom line, where it means the cards no line names; a group of that
  // name would be ambiguous there.
  if (!name_allowed(word) || word == "other") {
    return refuse(DeckProblem::kBadName, {echo_text(word)});
  }
  // emplace leaves an existing entry alone, so on a repeat it->second is the line that used the
  // name first.
  const auto [it, added] = name_lines_.emplace(word, line_);
  if (!added) {
    return refuse(DeckProblem::kNameUsedTwice,
                  {echo_text(word), std::to_string(it->second)});
  }
  return true;
}

bool Reader::read_condition(const std::string& word,
                            PendingCondition& condition) {
  // Splits the word at its first operator sign: "a@prize>=2" has op = 7 and its number from 9. A
  // sign at 0 leaves no name before it.
  const size_t op = word.find_first_of("<>=");
  if (op == std::string::npos || op == 0) {
    return refuse(DeckProblem::kMalformedCondition, {echo_text(word)});
  }
  size_t number_at = op + 1;
  // "=" is one sign, ">=" and "<=" two. In "a==2" the number would be "=2", which the digit check
  // below refuses.
  if (word[op] == '=') {
    condition.relation = DeckRelation::kExactly;
  } else if (op + 1 < word.size() && word[op + 1] == '=') {
    condition.relation =
        word[op] == '>' ? DeckRelation::kAtLeast : DeckRelation::kAtMost;
    number_at = op + 2;
  } else {
    // A bare "<" or ">" is not a relation here.
    return refuse(DeckProblem::kMalformedCondition, {echo_text(word)});
  }
  condition.name = word.substr(0, op);
  condition.text = word;
  static constexpr std::string_view kPrize = "@prize";
  // Strictly longer than the ending, so that "@prize" by itself is not cut down to an empty name.
  condition.prized =
      condition.name.size() > kPrize.size() &&
      std::string_view(condition.name)
              .substr(condition.name.size() - kPrize.size()) == kPrize;
  // op is still the name's full length: "a@prize" is 7 long, less 6 leaves "a".
  if (condition.prized) condition.name.resize(op - kPrize.size());
  const std::string number = word.substr(number_at);
  // Digits are checked here first so that a bad number is refused as a malformed condition, with
  // the whole word; read_number() is then left with the range alone.
  if (!name_allowed(condition.name) || number.empty() ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return refuse(DeckProblem::kMalformedCondition, {echo_text(word)});
  }
  return read_number(number, "count", 0, kDeckMaxCards, condition.count);
}

// Records the line before the rest of it is checked, so a second one is refused as repeated
// whatever it says.
bool Reader::seen_once(const std::string& word, std::optional<int32_t>& seen) {
  if (seen) {
    return refuse(DeckProblem::kRepeatedLine, {word, std::to_string(*seen)});
  }
  seen = line_;
  return true;
}

bool Reader::read_conditions(const std::vector<std::string>& words,
                             const char* form, PendingWant& want) {
  if (!need_words(words, 2, 1 + kDeckMaxConditions, form)) {
    // need_words() has already refused the line for an extra word; this replaces that with the
    // limit on conditions, which tells the writer more.
    if (words.size() > 1 + kDeckMaxConditions) {
      return refuse(DeckProblem::kTooMany,
                    {"conditions", std::to_string(kDeckMaxConditions)});
    }
    return false;
  }
  want = PendingWant{line_, {}, {}};
  for (size_t i = 1; i < words.size(); ++i) {
    PendingCondition condition{};
    if (!read_condition(words[i], condition)) return false;
    want.conditions.push_back(condition);
    if (i > 1) want.text += ' ';
    want.text += words[i];
  }
  return true;
}

// A draw line (NAME COPIES DRAWS) or a search line (NAME COPIES TARGET
// [COUNT]), either ending with `always` and `each` in any order.
bool Reader::read_card(const std::vector<std::string>& words, bool search) {
  DeckDescription& d = reading_.description;
  // Draw and search cards share one list and so one limit.
  if (static_cast<int32_t>(d.draws.size()) == kDeckMaxDrawKinds) {
    return refuse(DeckProblem::kTooMany,
                  {"draw_kinds", std::to_string(kDeckMaxDrawKinds)});
  }
  DeckDrawKind kind;
  if (search) {
    if (!need_words(words, 4, 7,
                    "search NAME COPIES TARGET [COUNT] [always] [each]") ||
        !read_name(words[1]) ||
        !read_number(words[2], "copies", 0, kDeckMaxCards, kind.copies)) {
      return false;
    }
  } else if (!need_words(words, 4, 6,
                         "draw NAME COPIES DRAWS [always] [each]") ||
             !read_name(words[1]) ||
             !read_number(words[2], "copies", 0, kDeckMaxCards, kind.copies) ||
             !read_number(words[3], "draws", 1, kDeckMaxDraws, kind.draws)) {
    return false;
  }
  size_t options = 4;
  // The fifth word of a search is its COUNT unless it is an option, so a misspelt option there is
  // refused as not a number. Without a COUNT, kind.draws keeps its default.
  if (search && words.size() > 4 && words[4] != "always" &&
      words[4] != "each") {
    if (!read_number(words[4], "taken", 1, kDeckMaxTaken, kind.draws)) {
      return false;
    }
    options = 5;
  }
  // Catches a search with no COUNT but seven words: in "search a 4 b always each x" the options
  // start at 4, and words[6], the "x", is one too many.
  if (words.size() > options + 2) {
    return refuse(DeckProblem::kExtraWord, {echo_text(words[options + 2])});
  }
  for (size_t i = options; i < words.size(); ++i) {
    // Any word but "always" picks `each` for the moment; the test below refuses unknown words
    // before the option is set. An option already true was written twice and is refused as well.
    bool& option = words[i] == "always" ? kind.always : kind.each;
    if ((words[i] != "always" && words[i] != "each") || option) {
      return refuse(DeckProblem::kUnknownWord, {echo_text(words[i])});
    }
    option = true;
  }
  kind.name = words[1];
  // The size before push_back() is the index this card is about to get. The target's name waits
  // for resolve(), as its group may come later.
  if (search) targets_.push_back({d.draws.size(), {line_, {words[3]}}});
  copies_lines_.emplace_back(line_, kind.copies);
  d.line_order.push_back(
      {DeckItem::kCard, static_cast<int32_t>(d.draws.size())});
  d.draws.push_back(kind);
  return true;
}

// Requires words not to be empty. The number of lines of a kind is checked before their content,
// so one line too many is refused for that even if it is also misspelt.
bool Reader::read_line(int32_t line, const std::vector<std::string>& words) {
  line_ = line;
  DeckDescription& d = reading_.description;
  const std::string& word = words[0];
  if (word == "deck") {
    return seen_once(word, deck_line_) && need_words(words, 2, 2, "deck N") &&
           read_number(words[1], "deck", 1, kDeckMaxCards, d.deck);
  }
  if (word == "hand") {
    return seen_once(word, hand_line_) && need_words(words, 2, 2, "hand N") &&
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
    d.line_order.push_back(
        {DeckItem::kGroup, static_cast<int32_t>(d.groups.size())});
    d.groups.push_back(group);
    return true;
  }
  if (word == "draw" || word == "search")
    return read_card(words, word == "search");
  if (word == "role") {
    if (static_cast<int32_t>(d.roles.size()) == kDeckMaxRoles) {
      return refuse(DeckProblem::kTooMany,
                    {"roles", std::to_string(kDeckMaxRoles)});
    }
    // Comes before need_words(), which would call the surplus member an extra word instead of
    // naming the limit.
    if (words.size() > 2 + kDeckMaxMembers) {
      return refuse(DeckProblem::kTooMany,
                    {"members", std::to_string(kDeckMaxMembers)});
    }
    if (!need_words(words, 3, 2 + kDeckMaxMembers, "role NAME MEMBER ...") ||
        !read_name(words[1])) {
      return false;
    }
    PendingNames members{line, {}};
    for (size_t i = 2; i < words.size(); ++i) {
      if (std::find(members.names.begin(), members.names.end(), words[i]) !=
          members.names.end()) {
        return refuse(DeckProblem::kRepeatedMember, {echo_text(words[i])});
      }
      members.names.push_back(words[i]);
    }
    // Both lists get their entry here, which keeps their indices the same; the description's
    // members stay empty until resolve().
    roles_.push_back(members);
    d.roles.push_back({words[1], {}});
    return true;
  }
  if (word == "turn") {
    if (!seen_once(word, turn_line_) ||
        !need_words(words, 3, 3, "turn T play|draw") ||
        !read_number(words[1], "turn", 1, kDeckMaxTurns, d.turn)) {
      return false;
    }
    if (words[2] != "play" && words[2] != "draw") {
      return refuse(DeckProblem::kUnknownWord, {echo_text(words[2])});
    }
    d.on_the_draw = words[2] == "draw";
    return true;
  }
  if (word == "prize") {
    return seen_once(word, prize_line_) && need_words(words, 2, 2, "prize P") &&
           read_number(words[1], "prizes", 1, kDeckMaxPrizes, d.prizes);
  }
  if (word == "mulligan") {
    // Loose bounds that fit either kind of mulligan; the London form is held to its own three or
    // four words below.
    if (!seen_once(word, mulligan_line_) ||
        !need_words(words, 2, 4, "mulligan london SMALLEST [free]")) {
      return false;
    }
    d.mulligan_line = line;
    if (words[1] == "redraw") {
      if (words.size() > 2) {
        // "free" is a word of the London form, so after "redraw" it gets a refusal that says so,
        // not one for an extra word.
        if (words[2] == "free") {
          return refuse(DeckProblem::kNeedsLondon, {"free"});
        }
        return refuse(DeckProblem::kExtraWord, {echo_text(words[2])});
      }
      d.mulligan = DeckMulligan::kRedraw;
      return true;
    }
    if (words[1] != "london") {
      return refuse(DeckProblem::kUnknownWord, {echo_text(words[1])});
    }
    d.mulligan = DeckMulligan::kLondon;
    if (!need_words(words, 3, 4, "mulligan london SMALLEST [free]") ||
        !read_number(words[2], "smallest", 1, kDeckMaxHand, d.smallest)) {
      return false;
    }
    if (words.size() == 4) {
      if (words[3] != "free") {
        return refuse(DeckProblem::kUnknownWord, {echo_text(words[3])});
      }
      d.free = true;
    }
    return true;
  }
  if (word == "bottom") {
    if (!seen_once(word, bottom_line_) ||
        !need_words(words, 2, words.size(), "bottom KIND ...")) {
      return false;
    }
    PendingNames names{line, {}};
    for (size_t i = 1; i < words.size(); ++i) {
      if (std::find(names.names.begin(), names.names.end(), words[i]) !=
          names.names.end()) {
        return refuse(DeckProblem::kRepeatedMember, {echo_text(words[i])});
      }
      names.names.push_back(words[i]);
    }
    bottom_ = names;
    return true;
  }
  if (word == "want" || word == "keep") {
    std::vector<PendingWant>& lines = word == "want" ? wants_ : keeps_;
    const int32_t most = word == "want" ? kDeckMaxWants : kDeckMaxKeeps;
    if (static_cast<int32_t>(lines.size()) == most) {
      return refuse(DeckProblem::kTooMany,
                    {word == "want" ? "wants" : "keeps", std::to_string(most)});
    }
    PendingWant want;
    if (!read_conditions(
            words, word == "want" ? "want NAME>=A ..." : "keep NAME>=A ...",
            want)) {
      return false;
    }
    // A keep line judges the opening hand, which is settled before the prizes are dealt, so it
    // cannot ask about them.
    if (word == "keep") {
      for (const PendingCondition& c : want.conditions) {
        if (c.prized) {
          return refuse(DeckProblem::kPrizeInKeep, {echo_text(c.text)});
        }
      }
    }
    lines.push_back(want);
    return true;
  }
  return refuse(DeckProblem::kUnknownWord, {echo_text(word)});
}

// Names are unique across the three lists, so the order of the searches does not matter. `ref` is
// left alone when nothing matches, as with "other", which read_name() lets no line take.
bool Reader::find(const std::string& name, DeckRef& ref) const {
  const DeckDescription& d = reading_.description;
  for (size_t g = 0; g < d.groups.size(); ++g) {
    if (d.groups[g].name == name) {
      ref = {DeckItem::kGroup, static_cast<int32_t>(g)};
      return true;
    }
  }
  for (size_t k = 0; k < d.draws.size(); ++k) {
    if (d.draws[k].name == name) {
      ref = {DeckItem::kCard, static_cast<int32_t>(k)};
      return true;
    }
  }
  for (size_t r = 0; r < d.roles.size(); ++r) {
    if (d.roles[r].name == name) {
      ref = {DeckItem::kRole, static_cast<int32_t>(r)};
      return true;
    }
  }
  return false;
}

// Serves want and keep lines alike, moving line_ to each so that a refusal blames the line the
// condition is on.
bool Reader::resolve_wants(const std::vector<PendingWant>& pending,
                           std::vector<DeckWant>& wants) {
  for (const PendingWant& p : pending) {
    line_ = p.line;
    DeckWant want;
    want.text = p.text;
    for (const PendingCondition& c : p.conditions) {
      DeckRef ref;
      if (!find(c.name, ref)) {
        return refuse(DeckProblem::kNotAGroup, {echo_text(c.name)});
      }
      // The prize line may stand below the want line, so its absence is certain only now.
      if (c.prized && !prize_line_) {
        return refuse(DeckProblem::kPrizeWithoutPrize, {echo_text(c.text)});
      }
      want.conditions.push_back(
          {ref.item, ref.index, c.relation, c.count, c.prized});
    }
    wants.push_back(want);
  }
  return true;
}

// What needs every line read: names in conditions, roles, searches and
// the bottom line, the copies against the deck, the hand against the deck,
// the mulligan's words against one another.
bool Reader::resolve() {
  DeckDescription& d = reading_.description;
  // A missing deck or want line has no line to blame.
  line_ = 0;
  if (!deck_line_) return refuse(DeckProblem::kNoDeck);
  if (wants_.empty()) return refuse(DeckProblem::kNoWant);
  int32_t total = 0;
  // Stops at the line that takes the total over the deck: with a deck of 40 and lines of 20, 15
  // and 10 the totals run 20, 35, 45, and the third line is refused with 45 and 40. Stopping there
  // also keeps the sum small. A total below the deck is allowed.
  for (const auto& [line, copies] : copies_lines_) {
    total += copies;
    if (total > d.deck) {
      line_ = line;
      return refuse(DeckProblem::kCopiesOverDeck,
                    {std::to_string(total), std::to_string(d.deck)});
    }
  }
  if (d.hand > d.deck) {
    // Without a hand line the hand is the default size, so it is the deck line that made the deck
    // too small.
    line_ = hand_line_ ? *hand_line_ : *deck_line_;
    return refuse(DeckProblem::kHandOverDeck,
                  {std::to_string(d.hand), std::to_string(d.deck)});
  }
  for (size_t r = 0; r < roles_.size(); ++r) {
    line_ = roles_[r].line;
    for (const std::string& name : roles_[r].names) {
      DeckRef ref;
      if (!find(name, ref)) {
        return refuse(DeckProblem::kUnknownMember, {echo_text(name)});
      }
      // Members are thus groups and cards only, and a role never has to be expanded through
      // another.
      if (ref.item == DeckItem::kRole) {
        return refuse(DeckProblem::kRoleInRole, {echo_text(name)});
      }
      d.roles[r].members.push_back(ref);
    }
  }
  for (const auto& [k, target] : targets_) {
    line_ = target.line;
    DeckRef ref;
    // A card or a role is refused like an unknown name: only a group can be searched for.
    if (!find(target.names[0], ref) || ref.item != DeckItem::kGroup) {
      return refuse(DeckProblem::kSearchNotGroup, {echo_text(target.names[0])});
    }
    d.draws[k].target = ref.index;
  }
  // read_line() could only hold SMALLEST to the largest hand there is, as the hand line may come
  // after the mulligan line.
  if (d.mulligan == DeckMulligan::kLondon && d.smallest > d.hand) {
    line_ = *mulligan_line_;
    return refuse(
        DeckProblem::kOutOfRange,
        {"smallest", std::to_string(d.smallest), "1", std::to_string(d.hand)});
  }
  if (bottom_) {
    line_ = bottom_->line;
    if (d.mulligan != DeckMulligan::kLondon) {
      return refuse(DeckProblem::kNeedsLondon, {"bottom"});
    }
    for (const std::string& name : bottom_->names) {
      DeckRef ref;
      // Tested before find(), which knows no such name. Index 0 matches the reference
      // bottom_order() looks for.
      if (name == "other") {
        ref = {DeckItem::kOther, 0};
      } else if (!find(name, ref)) {
        return refuse(DeckProblem::kUnknownMember, {echo_text(name)});
      } else if (ref.item == DeckItem::kRole) {
        return refuse(DeckProblem::kRoleInBottom, {echo_text(name)});
      }
      d.bottom.push_back(ref);
    }
  }
  if (!keeps_.empty() && d.mulligan == DeckMulligan::kNone) {
    line_ = keeps_[0].line;
    return refuse(DeckProblem::kKeepWithoutMulligan);
  }
  if (!resolve_wants(wants_, d.wants) || !resolve_wants(keeps_, d.keeps)) {
    return false;
  }
  // With a mulligan but no keep line the want lines decide what is kept, so they come under the
  // same bar on prized cards that read_line() sets for keep lines.
  if (d.mulligan != DeckMulligan::kNone && keeps_.empty()) {
    for (const PendingWant& want : wants_) {
      for (const PendingCondition& c : want.conditions) {
        if (c.prized) {
          line_ = want.line;
          return refuse(DeckProblem::kPrizedWantAsKeep, {echo_text(c.text)});
        }
      }
    }
  }
  return true;
}

// The size is checked first, so that an overlong text is not scanned, and the encoding before the
// words are folded and split. On a refusal the description may be half filled.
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
    // Counts blank lines too, so that the numbers in refusals are those of the text.
    ++line;
    if (words.empty()) continue;
    any = true;
    if (!read_line(line, words)) return reading_;
  }
  // No line has reached read_line(), so line_ is still 0 here.
  if (!any) {
    refuse(DeckProblem::kEmpty);
    return reading_;
  }
  reading_.ok = resolve();
  return reading_;
}

}  // namespace

const char* deck_problem_code(DeckProblem problem) {
  return deck_problem_words(problem).code;
}

// The cards drawn for turns by the end of the last one: for turn 3, 3 on the draw and 2 on the
// play, where the first turn draws none. Turn 0, which no turn line can give, must not come out as
// -1.
int32_t turn_cards(const DeckDescription& d) {
  if (d.turn == 0) return 0;
  return d.on_the_draw ? d.turn : d.turn - 1;
}

// Lists "other" and each group and card once: first those of the bottom line as written, then
// "other" if it was not named, then the rest from the last line up. With lines a, b, c and "bottom
// b" the order is b, other, c, a.
std::vector<DeckRef> bottom_order(const DeckDescription& d) {
  std::vector<DeckRef> order = d.bottom;
  const DeckRef other{DeckItem::kOther, 0};
  if (std::find(order.begin(), order.end(), other) == order.end()) {
    order.push_back(other);
  }
  std::vector<DeckRef> lines = d.line_order;
  // A description built without the reader may have no line order; groups then count as written
  // before cards.
  if (lines.empty()) {
    for (size_t g = 0; g < d.groups.size(); ++g) {
      lines.push_back({DeckItem::kGroup, static_cast<int32_t>(g)});
    }
    for (size_t k = 0; k < d.draws.size(); ++k) {
      lines.push_back({DeckItem::kCard, static_cast<int32_t>(k)});
    }
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (std::find(order.begin(), order.end(), *it) == order.end()) {
      order.push_back(*it);
    }
  }
  return order;
}

DeckReading read_deck_description(std::string_view text) {
  return Reader().read(text);
}

DeckDescription console_question(int32_t deck, int32_t targets) {
  DeckDescription d;
  d.deck = deck;
  d.hand = 6;
  // Held to the deck, so that the group alone never has more copies than there are cards.
  const int32_t copies = std::min(targets, deck);
  d.groups.push_back({kConsoleTargetName, copies});
  // The extra card needs a place of its own: a deck of 40 with 3 targets has room for it and 36
  // others, while one made up of targets has none.
  if (copies < deck) d.draws.push_back({"extra", 1, 3, false, false, -1});
  // The text is spelled as the reader would have kept it from a want line.
  d.wants.push_back({{{DeckItem::kGroup, 0, DeckRelation::kAtLeast, 1, false}},
                     std::string(kConsoleTargetName) + ">=1"});
  return d;
}

}  // namespace handodds
