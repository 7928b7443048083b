/*
 * Turns a parsed deck list into a deck description, with one group line for each main-deck card. A
 * card's name is split into classified characters, shaped to the length limit, and given a numeric
 * suffix if an earlier card took the result. The set of taken names grows from card to card, so
 * the order of the list decides which card keeps the plain name. Group lines are collected first
 * and written out later, since their comments can line up only once the widest line is known.
 */
#include "decklist/list_description.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "deck/deck_text.h"
#include "text/unicode_class.h"
#include "text/utf8.h"

namespace handodds {
namespace {

// One code point, with its class as name_characters settled it. Lengths count these, so an e
// followed by a combining accent uses two places.
struct NameChar {
  std::string text;
  UnicodeClass kind;
};

constexpr UnicodeClass kSeparator = UnicodeClass::kOther;

bool is_separator(const NameChar& c) { return c.kind == kSeparator; }

// The name's characters: letters with the marks that follow them and
// numbers of any script, and for each run of anything else one `_`, none at
// either end. Requires valid UTF-8.
std::vector<NameChar> name_characters(std::string_view card) {
  std::vector<NameChar> chars;
  // Stays true through marks, so several after one letter are all kept; a mark after a digit or a
  // space becomes a separator.
  bool after_letter = false;
  for (size_t at = 0; at < card.size();) {
    const Utf8Char c = utf8_char_at(card, at);
    const std::string text(card.substr(at, c.length));
    at += c.length;
    UnicodeClass kind = unicode_class(c.code_point);
    if (kind == UnicodeClass::kMark && !after_letter) kind = kSeparator;
    if (kind == UnicodeClass::kInvisible) kind = kSeparator;
    after_letter = kind == UnicodeClass::kLetter || kind == UnicodeClass::kMark;
    if (kind != kSeparator) {
      chars.push_back({text, kind});
    } else if (!chars.empty() && !is_separator(chars.back())) {
      // Only a kept character can be followed by a `_`, so the four characters between the words
      // of `Frost // Flame` give one.
      chars.push_back({"_", kSeparator});
    }
  }
  while (!chars.empty() && is_separator(chars.back())) chars.pop_back();
  return chars;
}

// A name of at most `most` characters: the first of `chars`, no `_` at its
// end, and `c` in front when no letter is left (a name is not numbers
// alone). Requires most >= 2 and chars not empty.
std::string shaped(const std::vector<NameChar>& chars, size_t most) {
  // Backs up over a `_` at the cut and reports whether a letter survived. chars never starts with
  // a separator, so a length of 1 or more leaves something.
  const auto cut = [&](size_t length) {
    size_t end = std::min(chars.size(), length);
    while (end > 0 && is_separator(chars[end - 1])) --end;
    bool letter = false;
    std::string out;
    for (size_t i = 0; i < end; ++i) {
      letter |= chars[i].kind == UnicodeClass::kLetter;
      out += chars[i].text;
    }
    return std::make_pair(out, letter);
  };
  const auto [name, letter] = cut(most);
  // Cut again one shorter to make room for the `c`: at a limit of 20, 23 digits become `c` and the
  // first 19.
  return letter ? name : "c" + cut(most - 1).first;
}

// The columns a line takes on a terminal, for the comments to line up: two
// for the wide characters of East Asian scripts, one for any other.
size_t columns(std::string_view text) {
  size_t n = 0;
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    at += c.length;
    const uint32_t cp = c.code_point;
    // `group 雷の巫女 3` comes to 16 columns, its four wide characters counting twice.
    const bool wide =
        (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
        (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
        (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    n += wide ? 2 : 1;
  }
  return n;
}

}  // namespace

std::string made_group_name(std::string_view card,
                            std::set<std::string>& taken) {
  std::vector<NameChar> chars = name_characters(card);
  if (chars.empty()) {
    chars = {{"c", UnicodeClass::kLetter},
             {"a", UnicodeClass::kLetter},
             {"r", UnicodeClass::kLetter},
             {"d", UnicodeClass::kLetter}};
  }
  const size_t limit = static_cast<size_t>(kDeckMaxNameLength);
  std::string name = shaped(chars, limit);
  // The rule is the names' own; a name it would not take is never made.
  if (!name_allowed(name)) name = "card";
  // Each try starts from the full characters, so suffixes never pile up. At a limit of 20,
  // `Kel'tor, Warden of Ashes` finds `Kel_tor_Warden_of_As` taken, is cut to 18, loses the `_`
  // there and becomes `Kel_tor_Warden_of_2`.
  for (int32_t n = 2; taken.count(name) > 0 || name == "other"; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    name = shaped(chars, limit - suffix.size()) + suffix;
    if (!name_allowed(name)) name = "card" + suffix;
  }
  taken.insert(name);
  return name;
}

namespace {

std::string shown_name(const DeckListCard& card) {
  return card.numbered ? "card " + card.name : card.name;
}

}  // namespace

std::vector<ListGroup> list_groups(const DeckList& list) {
  std::set<std::string> taken;
  std::vector<ListGroup> groups;
  for (const DeckListCard& card : list.cards) {
    if (card.section != DeckSection::kMain) continue;
    groups.push_back(
        {made_group_name(card.numbered ? "c" + card.name : card.name, taken),
         shown_name(card), card.copies});
  }
  return groups;
}

std::string list_description(const DeckList& list) {
  const int32_t deck = list.cards_in(DeckSection::kMain);
  std::vector<std::string> lines;  // the group lines, before their comments
  std::vector<std::string> names;
  std::vector<std::string> notes;
  std::vector<std::string> others;
  std::set<std::string> taken;
  for (const ListGroup& g : list_groups(list)) {
    taken.insert(g.group);
    names.push_back(g.group);
    lines.push_back("group " + g.group + " " + std::to_string(g.copies));
    notes.push_back("# " + g.shown + ", main deck");
  }
  for (const DeckListCard& card : list.cards) {
    if (card.section == DeckSection::kMain) continue;
    others.push_back("# " + std::to_string(card.copies) + " " +
                     shown_name(card) + ", " + deck_section_name(card.section) +
                     "\n");
  }
  size_t column = 0;
  for (const std::string& line : lines) {
    column = std::max(column, columns(line));
  }
  // The cap keeps one wide name from pushing the comments far right: a widest line of 28 puts them
  // after column 30, while a line of 48 gets just two spaces.
  column = std::min<size_t>(column, 36) + 2;

  std::string text;
  if (!list.title.empty()) text += "# Name: " + list.title + "\n";
  text += "# A deck list read by handodds-exact --list: the " +
          std::to_string(deck) + " cards of its main deck,\n# a group for " +
          "each card.";
  if (!others.empty()) {
    text +=
        " The other sections' cards are listed at the end;\n# they are "
        "never dealt.";
  }
  text += "\n";
  text += "deck " + std::to_string(deck) + "\n";
  // A hand cannot hold more than the deck, so a deck of 2 gets `hand 2`.
  if (deck >= kDeckDefaultHand) {
    text += "hand " + std::to_string(kDeckDefaultHand) +
            "  # the default; write your game's opening hand here\n";
  } else {
    text += "hand " + std::to_string(deck) +
            "  # the whole deck: smaller than "
            "the default hand of " +
            std::to_string(kDeckDefaultHand) + "\n";
  }
  for (size_t g = 0; g < lines.size(); ++g) {
    const size_t length = columns(lines[g]);
    text += lines[g] + std::string(column > length ? column - length : 2, ' ') +
            notes[g] + "\n";
  }
  if (!others.empty()) {
    text += "#\n# Not dealt:\n";
    for (const std::string& other : others) text += other;
  }
  // Starting from the group names keeps the example role apart from them: with a card called
  // `starter` it becomes `starter_2`.
  std::set<std::string> role_taken = taken;
  const std::string role = made_group_name("starter", role_taken);
  std::string members;
  for (size_t g = 0; g < names.size() && g < 2; ++g) members += " " + names[g];
  // names[0] needs a main-deck card; a list without one is refused as kMainEmpty.
  text +=
      "#\n"
      "# To finish, say what you want in the opening hand: a role counts "
      "several\n"
      "# groups together, and a want line is one combination that will "
      "do, such as\n"
      "# role " +
      role + members +
      "\n"
      "# want " +
      names[0] + ">=1\n";
  return text;
}

}  // namespace handodds
