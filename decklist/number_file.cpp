// A deck file of card numbers: `#main`, `#extra` and `!side` open their
// sections, every other line starting with `#` is a comment, and each other
// line holds one card's number. Numbers before any section line are the
// main deck's.
#include <cctype>
#include <string>

#include "deck/deck_text.h"
#include "decklist/list_builder.h"

namespace handodds {
namespace {

// The form a line takes, as decklist/list_words.h words it.
constexpr char kNumberForm[] = "number_line";

bool same_ascii_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// A card number: 1 to 10 digits, at most 2^32 - 1; leading zeros dropped.
bool card_number(std::string_view word, std::string& number) {
  if (word.empty() || word.size() > 10) return false;
  uint64_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return false;
  number = std::to_string(value);
  return true;
}

}  // namespace

DeckListReading read_number_file(std::string_view text) {
  ListBuilder builder(DeckListFormat::kNumberFile);
  DeckSection section = DeckSection::kMain;
  int32_t line = 0;
  for (const std::string_view raw : list_lines(text)) {
    ++line;
    const std::string_view t = trim_blank(raw);
    std::string number;
    if (t.empty()) continue;
    if (same_ascii_letters(t, "#main")) {
      section = DeckSection::kMain;
    } else if (same_ascii_letters(t, "#extra")) {
      section = DeckSection::kExtra;
    } else if (same_ascii_letters(t, "!side")) {
      section = DeckSection::kSide;
    } else if (t.front() == '#') {
      continue;
    } else if (card_number(t, number)) {
      builder.add(section, number, true, 1, line);
    } else {
      builder.refuse(DeckListProblem::kNotACard, line,
                     {echo_text(t), kNumberForm});
      break;
    }
  }
  return builder.finish();
}

}  // namespace handodds
