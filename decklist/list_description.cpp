#include "decklist/list_description.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "deck/deck_text.h"

namespace handodds {
namespace {

// The length of the UTF-8 character that starts with `lead`.
size_t character_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    const size_t length =
        character_length(static_cast<unsigned char>(text[at]));
    out.emplace_back(text.substr(at, length));
    at += length;
  }
  return out;
}

// A letter or digit by the names' own rule: a name of one letter and the
// character is a name.
bool kept_character(const std::string& c) {
  if (c == "_" || c == "-") return false;
  return name_allowed("a" + c);
}

// At most `most` characters of the name, with no `_` left at its end.
std::string cut(const std::vector<std::string>& chars, size_t most) {
  std::string out;
  size_t end = std::min(chars.size(), most);
  while (end > 0 && chars[end - 1] == "_") --end;
  for (size_t i = 0; i < end; ++i) out += chars[i];
  return out;
}

bool digits_alone(const std::vector<std::string>& chars) {
  for (const std::string& c : chars) {
    if (c.size() != 1 || c[0] < '0' || c[0] > '9') return false;
  }
  return !chars.empty();
}

// The columns a line takes on a terminal, for the comments to line up: two
// for the wide characters of East Asian scripts, one for any other.
size_t columns(std::string_view text) {
  size_t n = 0;
  for (const std::string& c : characters(text)) {
    uint32_t cp = static_cast<unsigned char>(c[0]);
    if (c.size() > 1) {
      cp &= 0xFF >> (c.size() + 1);
      for (size_t i = 1; i < c.size(); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
      }
    }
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
  std::vector<std::string> chars;
  for (const std::string& c : characters(card)) {
    if (kept_character(c)) {
      chars.push_back(c);
    } else if (!chars.empty() && chars.back() != "_") {
      chars.emplace_back("_");
    }
  }
  while (!chars.empty() && chars.back() == "_") chars.pop_back();
  if (chars.empty()) {
    chars = {"c", "a", "r", "d"};
  } else if (digits_alone(chars)) {
    chars.insert(chars.begin(), "c");
  }
  const size_t limit = static_cast<size_t>(kDeckMaxNameLength);
  std::string name = cut(chars, limit);
  // The rule is the names' own; a name it would not take is never made.
  if (!name_allowed(name)) name = "card";
  for (int32_t n = 2; taken.count(name) > 0 || name == "other"; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    name = cut(chars, limit - suffix.size()) + suffix;
    if (!name_allowed(name)) name = "card" + suffix;
  }
  taken.insert(name);
  return name;
}

std::string list_description(const DeckList& list) {
  const int32_t deck = list.cards_in(DeckSection::kMain);
  std::set<std::string> taken;
  std::vector<std::string> lines;  // the group lines, before their comments
  std::vector<std::string> names;
  std::vector<std::string> notes;
  std::vector<std::string> others;
  for (const DeckListCard& card : list.cards) {
    const std::string shown = card.numbered ? "card " + card.name : card.name;
    if (card.section != DeckSection::kMain) {
      others.push_back("# " + std::to_string(card.copies) + " " + shown + ", " +
                       deck_section_name(card.section) + "\n");
      continue;
    }
    names.push_back(
        made_group_name(card.numbered ? "c" + card.name : card.name, taken));
    lines.push_back("group " + names.back() + " " +
                    std::to_string(card.copies));
    notes.push_back("# " + shown + ", main deck");
  }
  size_t column = 0;
  for (const std::string& line : lines) {
    column = std::max(column, columns(line));
  }
  column = std::min<size_t>(column, 36) + 2;

  std::string text;
  if (!list.title.empty()) text += "# " + list.title + "\n";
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
  std::set<std::string> role_taken = taken;
  const std::string role = made_group_name("starter", role_taken);
  std::string members;
  for (size_t g = 0; g < names.size() && g < 2; ++g) members += " " + names[g];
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
