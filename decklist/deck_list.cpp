/*
 * Turns the bytes of a list into one reading: its cards or a refusal. Size and UTF-8 are checked
 * first, then the form is picked and the text handed to one of three readers. ListBuilder gathers
 * the outcome: add() merges copies, refuse() keeps the first refusal, and finish() checks the main
 * deck and gives the reading up, so it comes last.
 */
#include "decklist/deck_list.h"

#include <cctype>

#include "deck/deck_text.h"
#include "decklist/list_builder.h"
#include "decklist/list_words.h"

namespace handodds {
namespace {

// The casts matter: std::tolower is undefined for a negative char, which a byte of UTF-8 may be.
bool same_ascii_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool is_link(std::string_view text) {
  constexpr std::string_view kScheme = "ydke://";
  const std::vector<std::string_view> lines = list_lines(text);
  for (const std::string_view line : lines) {
    const std::string_view t = trim_blank(line);
    if (t.empty()) continue;
    // The first line that is not blank decides alone, so a link further down does not make the
    // text a link.
    return same_ascii_letters(t.substr(0, kScheme.size()), kScheme);
  }
  return false;
}

bool is_number_file(std::string_view text) {
  for (const std::string_view line : list_lines(text)) {
    const std::string_view t = trim_blank(line);
    // The whole trimmed line must match, wherever it stands in the text: `#MAIN` counts, `#main
    // deck` does not.
    if (same_ascii_letters(t, "#main") || same_ascii_letters(t, "#extra") ||
        same_ascii_letters(t, "!side")) {
      return true;
    }
  }
  return false;
}

}  // namespace

const char* deck_section_name(DeckSection section) {
  switch (section) {
    case DeckSection::kMain:
      return "main deck";
    case DeckSection::kCommander:
      return "commander";
    case DeckSection::kCompanion:
      return "companion";
    case DeckSection::kExtra:
      return "extra deck";
    case DeckSection::kSide:
      return "sideboard";
    case DeckSection::kMaybe:
      return "maybeboard";
  }
  return "main deck";
}

const char* deck_list_problem_code(DeckListProblem problem) {
  return list_problem_words(problem).code;
}

int32_t DeckList::cards_in(DeckSection section) const {
  int32_t total = 0;
  for (const DeckListCard& card : cards) {
    if (card.section == section) total += card.copies;
  }
  return total;
}

void ListBuilder::add(DeckSection section, const std::string& name,
                      bool numbered, int32_t copies, int32_t line) {
  std::vector<DeckListCard>& cards = reading_.list.cards;
  // emplace() leaves an existing entry alone and returns it, so `it` holds the card's place either
  // way. With 2 A and then 1 A in one section, the second call finds the first one's place and the
  // sum below makes 3, while the line kept is the first.
  const auto [it, added] =
      index_.emplace(std::make_pair(section, name), cards.size());
  if (added) {
    DeckListCard card;
    card.name = name;
    card.numbered = numbered;
    card.section = section;
    card.line = line;
    cards.push_back(card);
  }
  // At most 64 KiB of lines of at most 200 copies each: no overflow.
  cards[it->second].copies += copies;
}

bool ListBuilder::refuse(DeckListProblem problem, int32_t line,
                         std::vector<std::string> values) {
  // A later refusal is dropped. The result is false on both paths, so a caller can refuse and
  // return in one statement.
  if (refused_) return false;
  refused_ = true;
  reading_.refusal.problem = problem;
  reading_.refusal.line = line;
  reading_.refusal.values = std::move(values);
  return false;
}

DeckListReading ListBuilder::finish() {
  // After a refusal the list may be partial, so its main deck is not judged.
  if (!refused_) {
    const int32_t main = reading_.list.cards_in(DeckSection::kMain);
    if (main == 0) {
      refuse(DeckListProblem::kMainEmpty, 0);
    } else if (main > kDeckMaxCards) {
      refuse(DeckListProblem::kMainTooLarge, 0,
             {std::to_string(main), std::to_string(kDeckMaxCards)});
    }
  }
  reading_.ok = !refused_;
  // Cards read before the refusal are dropped, so a refused reading carries no half list.
  if (!reading_.ok) reading_.list = DeckList();
  // The move leaves the builder's reading spent: call finish() once.
  return std::move(reading_);
}

std::vector<std::string_view> list_lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  size_t start = 0;
  // With `<=` a last pass runs at the very end of the text, so empty text gives one empty line and
  // "a\n" gives "a" and "".
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // The pair is one line end: in "a\r\nb" `end` goes from 1 to 2 and the next line starts at 3.
    if (text.substr(end, 2) == "\r\n") ++end;
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// Each pass takes one blank off one end until neither end has any, so spaces, tabs and ideographic
// spaces may be mixed in any order. The result is a view into the same bytes, which must outlive
// it.
std::string_view trim_blank(std::string_view line) {
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  for (;;) {
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      line.remove_prefix(1);
    } else if (line.substr(0, 3) == kIdeographicSpace) {
      line.remove_prefix(3);
    } else if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    } else if (line.size() >= 3 &&
               line.substr(line.size() - 3) == kIdeographicSpace) {
      line.remove_suffix(3);
    } else {
      return line;
    }
  }
}

DeckListReading read_deck_list(std::string_view text) {
  if (text.size() > kDeckMaxBytes) {
    ListBuilder builder(DeckListFormat::kText);
    builder.refuse(DeckListProblem::kTooLong, 0,
                   {std::to_string(kDeckMaxBytes)});
    return builder.finish();
  }
  if (const auto bad = first_invalid_utf8(text)) {
    ListBuilder builder(DeckListFormat::kText);
    builder.refuse(DeckListProblem::kNotUtf8, bad->line,
                   {std::to_string(bad->column)});
    return builder.finish();
  }
  // The link test goes first, so a text that opens with a link is read as one even when a later
  // line is `#main`.
  if (is_link(text)) return read_number_link(text);
  if (is_number_file(text)) return read_number_file(text);
  return read_text_list(text);
}

}  // namespace handodds
