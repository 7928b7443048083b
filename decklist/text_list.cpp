// A text list as deck builders export it and players paste it: card lines,
// section headings, category lines with their counts, and the deck's name.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "deck/deck_text.h"
#include "decklist/list_builder.h"
#include "text/unicode_class.h"
#include "text/utf8.h"

namespace handodds {
namespace {

// The form a card line takes, as decklist/list_words.h words it.
constexpr char kCardForm[] = "card_line";

// Splits at blank space: spaces, tabs and ideographic spaces (U+3000).
std::vector<std::string_view> blank_words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  const auto blank_at = [&](size_t i) -> size_t {
    if (line[i] == ' ' || line[i] == '\t') return 1;
    if (line.substr(i, 3) == "\xE3\x80\x80") return 3;
    return 0;
  };
  while (at < line.size()) {
    if (const size_t skip = blank_at(at)) {
      at += skip;
      continue;
    }
    const size_t start = at;
    while (at < line.size() && blank_at(at) == 0) ++at;
    words.push_back(line.substr(start, at - start));
  }
  return words;
}

std::string join(const std::vector<std::string_view>& words, size_t first,
                 size_t end) {
  std::string text;
  for (size_t i = first; i < end; ++i) {
    if (i > first) text += ' ';
    text.append(words[i]);
  }
  return text;
}

std::string ascii_lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

bool all_digits(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Digits read as a number, held at 2^31 - 1 so that a long run of them
// stays out of every range.
int32_t digits_value(std::string_view digits) {
  int64_t value = 0;
  for (const char c : digits) {
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(value);
}

// Whether every character of the text shows a glyph of its own: no control
// character, format character such as a direction mark, or other invisible
// one. A card's name is printed back into a description, so such a name is
// not taken as one. Requires valid UTF-8.
bool shows_plainly(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    at += c.length;
    if (unicode_class(c.code_point) == UnicodeClass::kInvisible) return false;
  }
  return true;
}

bool ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

// `(SET)` or `[SET]`: 2 to 8 letters and digits in brackets.
bool bracketed_set(std::string_view word) {
  if (word.size() < 4 || word.size() > 10) return false;
  const bool round = word.front() == '(' && word.back() == ')';
  const bool square = word.front() == '[' && word.back() == ']';
  if (!round && !square) return false;
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    if (!ascii_alnum(word[i])) return false;
  }
  return true;
}

// A set code written bare, `SET 123`: 2 to 6 capital letters, digits and
// hyphens with a letter among them, followed by a number that starts with a
// digit. A name's own last words are seldom written so.
bool bare_set(std::string_view code, std::string_view number) {
  if (code.size() < 2 || code.size() > 6) return false;
  bool letter = false;
  for (const char c : code) {
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (!(c >= '0' && c <= '9') && c != '-') {
      return false;
    }
  }
  if (!letter || number.empty() || number.size() > 6) return false;
  if (number[0] < '0' || number[0] > '9') return false;
  for (const char c : number) {
    if (!ascii_alnum(c)) return false;
  }
  return true;
}

// A printing mark such as *F* or *E*.
bool printing_mark(std::string_view word) {
  return word.size() >= 3 && word.front() == '*' && word.back() == '*';
}

enum class LineKind { kBlank, kCard, kSection, kCategory, kTitle, kRefused };

struct ListLine {
  LineKind kind = LineKind::kBlank;
  int32_t number = 0;  // the line's, 1 for the first
  // kCard: the card; kSection: the section; kCategory and kSection with a
  // count: the label as written and the count.
  std::string name;
  int32_t copies = 0;
  DeckSection section = DeckSection::kMain;
  bool counted = false;
  int32_t count = 0;
  DeckListRefusal refusal;  // kRefused
};

// The section a heading opens, by its words in lower case.
bool heading_section(const std::string& words, DeckSection& section) {
  static const std::map<std::string, DeckSection> kHeadings = {
      {"deck", DeckSection::kMain},
      {"main", DeckSection::kMain},
      {"main deck", DeckSection::kMain},
      {"sideboard", DeckSection::kSide},
      {"side", DeckSection::kSide},
      {"side deck", DeckSection::kSide},
      {"extra", DeckSection::kExtra},
      {"extra deck", DeckSection::kExtra},
      {"commander", DeckSection::kCommander},
      {"companion", DeckSection::kCompanion},
      {"maybeboard", DeckSection::kMaybe},
  };
  const auto it = kHeadings.find(words);
  if (it == kHeadings.end()) return false;
  section = it->second;
  return true;
}

ListLine refused(ListLine line, DeckListProblem problem,
                 std::vector<std::string> values) {
  line.kind = LineKind::kRefused;
  line.refusal.problem = problem;
  line.refusal.line = line.number;
  line.refusal.values = std::move(values);
  return line;
}

ListLine read_card(ListLine line, const std::vector<std::string_view>& words,
                   std::string_view text) {
  std::string_view count = words[0];
  size_t first = 1;
  if (count.back() == 'x' || count.back() == 'X') {
    count.remove_suffix(1);
  } else if (words.size() > 1 && (words[1] == "x" || words[1] == "X")) {
    first = 2;
  }
  size_t end = words.size();
  while (end > first + 1 && printing_mark(words[end - 1])) --end;
  if (end > first + 1 && bracketed_set(words[end - 1])) {
    end -= 1;
  } else if (end > first + 2 && bracketed_set(words[end - 2])) {
    end -= 2;
  } else if (end > first + 2 && bare_set(words[end - 2], words[end - 1])) {
    end -= 2;
  }
  if (first >= end) {
    return refused(line, DeckListProblem::kNotACard,
                   {echo_text(text), kCardForm});
  }
  line.name = join(words, first, end);
  if (!shows_plainly(line.name)) {
    return refused(line, DeckListProblem::kNotACard,
                   {echo_text(text), kCardForm});
  }
  line.copies = digits_value(count);
  if (line.copies < 1 || line.copies > kDeckListMaxCopies) {
    return refused(line, DeckListProblem::kCountOutOfRange,
                   {echo_text(count), "1", std::to_string(kDeckListMaxCopies)});
  }
  line.kind = LineKind::kCard;
  return line;
}

ListLine read_line(int32_t number, std::string_view raw) {
  ListLine line;
  line.number = number;
  const std::string_view text = trim_blank(raw);
  const std::vector<std::string_view> words = blank_words(text);
  if (words.empty()) return line;

  // A card line starts with its count: `4`, `4x` or `4X`.
  std::string_view first = words[0];
  if (first.size() > 1 && (first.back() == 'x' || first.back() == 'X')) {
    first.remove_suffix(1);
  }
  if (all_digits(first)) return read_card(line, words, text);

  // A heading or a category line: words, optionally a colon and a count.
  std::string_view label = text;
  const size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    const std::string_view after = trim_blank(text.substr(colon + 1));
    if (all_digits(after)) {
      line.counted = true;
      line.count = digits_value(after);
      label = trim_blank(text.substr(0, colon));
    } else if (after.empty()) {
      label = trim_blank(text.substr(0, colon));
    }
  }
  const std::vector<std::string_view> label_words = blank_words(label);
  const std::string lower =
      ascii_lower(join(label_words, 0, label_words.size()));
  if (!label_words.empty() && heading_section(lower, line.section)) {
    line.kind = LineKind::kSection;
    line.name = join(label_words, 0, label_words.size());
    return line;
  }
  if (line.counted && !label_words.empty() && shows_plainly(label)) {
    line.kind = LineKind::kCategory;
    line.name = join(label_words, 0, label_words.size());
    return line;
  }
  // The deck's name and notes: `About`, and `Name ...` (or `Name: ...`).
  const std::string head = ascii_lower(std::string(words[0]));
  if (lower == "about" && !line.counted) {
    line.kind = LineKind::kTitle;
    return line;
  }
  if (head == "name" || head == "name:") {
    std::string_view rest = trim_blank(text.substr(4));
    if (!rest.empty() && rest.front() == ':') rest = trim_blank(rest.substr(1));
    if (shows_plainly(rest)) {
      line.kind = LineKind::kTitle;
      line.name = join(blank_words(rest), 0, blank_words(rest).size());
      return line;
    }
  }
  return refused(line, DeckListProblem::kNotACard,
                 {echo_text(text), kCardForm});
}

// A count a heading or category line gives, checked once every line is
// read: against the cards below it up to the next heading or category line
// (up to the next heading, for a heading), or, when it has no cards of its
// own (a total such as `Total Cards: 60`), against its whole section.
struct CountCheck {
  int32_t line;
  std::string label;
  int32_t count;
  DeckSection section;
  bool heading;
  int32_t own = 0;
};

}  // namespace

DeckListReading read_text_list(std::string_view text) {
  ListBuilder builder(DeckListFormat::kText);
  std::vector<ListLine> lines;
  bool structured = false;
  int32_t number = 0;
  for (const std::string_view raw : list_lines(text)) {
    lines.push_back(read_line(++number, raw));
    const LineKind kind = lines.back().kind;
    structured |= kind == LineKind::kSection || kind == LineKind::kCategory;
  }

  DeckSection section = DeckSection::kMain;
  bool main_card_seen = false;
  bool blank_after_main = false;
  std::vector<CountCheck> checks;
  int32_t open_heading = -1;
  int32_t open_category = -1;
  std::map<DeckSection, int32_t> totals;
  for (const ListLine& line : lines) {
    switch (line.kind) {
      case LineKind::kRefused:
        builder.refuse(line.refusal.problem, line.refusal.line,
                       line.refusal.values);
        return builder.finish();
      case LineKind::kBlank:
        // Without headings, a blank line after the main deck's cards ends
        // it: the cards after it are the sideboard.
        if (!structured && main_card_seen) blank_after_main = true;
        break;
      case LineKind::kCard:
        if (blank_after_main) section = DeckSection::kSide;
        builder.add(section, line.name, false, line.copies, line.number);
        totals[section] += line.copies;
        main_card_seen |= section == DeckSection::kMain;
        if (open_heading >= 0) checks[open_heading].own += line.copies;
        if (open_category >= 0) checks[open_category].own += line.copies;
        break;
      case LineKind::kSection:
        section = line.section;
        open_heading = open_category = -1;
        if (line.counted) {
          open_heading = static_cast<int32_t>(checks.size());
          checks.push_back({line.number, line.name, line.count, section, true});
        }
        break;
      case LineKind::kCategory:
        open_category = static_cast<int32_t>(checks.size());
        checks.push_back({line.number, line.name, line.count, section, false});
        break;
      case LineKind::kTitle:
        if (!line.name.empty()) builder.set_title(line.name);
        break;
    }
  }
  for (const CountCheck& check : checks) {
    const int32_t covered =
        check.heading || check.own > 0 ? check.own : totals[check.section];
    if (covered != check.count) {
      builder.refuse(DeckListProblem::kCountMismatch, check.line,
                     {echo_text(check.label), std::to_string(check.count),
                      std::to_string(covered)});
      break;
    }
  }
  return builder.finish();
}

}  // namespace handodds
