/*
 * Splits a deck description into lines of words, judges its names and prepares its text for
 * messages. first_invalid_utf8 has to come first, since the other functions step through the bytes
 * as well-formed UTF-8 without checking. It and description_lines must break lines alike, or the
 * position it reports would name another line.
 */
#include "deck/deck_text.h"

#include "deck/deck_description.h"
#include "text/shown_text.h"
#include "text/unicode_class.h"
#include "text/utf8.h"

namespace handodds {
namespace {

// Needs at < text.size(). Sets length only when it returns true; substr stops at the end of the
// text, so a short tail just compares unequal.
bool is_space_at(std::string_view text, size_t at, size_t& length) {
  if (text[at] == ' ' || text[at] == '\t') {
    length = 1;
    return true;
  }
  if (text.substr(at, 3) == "\xE3\x80\x80") {  // U+3000
    length = 3;
    return true;
  }
  return false;
}

}  // namespace

std::optional<TextPosition> first_invalid_utf8(std::string_view text) {
  int32_t line = 1;
  size_t line_start = 0;
  size_t at = 0;
  while (at < text.size()) {
    const Utf8Char c = utf8_char_at(text, at);
    if (c.length == 0) {
      return TextPosition{line, static_cast<int32_t>(at - line_start + 1)};
    }
    at += c.length;
    const bool crlf =
        c.code_point == '\r' && at < text.size() && text[at] == '\n';
    if ((c.code_point == '\n' || c.code_point == '\r') && !crlf) {
      ++line;
      line_start = at;
    }
  }
  return std::nullopt;
}

std::vector<std::vector<std::string>> description_lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  // With <= a final line break still opens a last, empty line: "a\n" gives {"a"} and {}, and an
  // empty text gives one empty entry.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (text.substr(end, 2) == "\r\n") ++end;
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
      size_t space = 0;
      if (is_space_at(line, at, space)) {
        at += space;
        continue;
      }
      const size_t word_start = at;
      while (at < line.size() && !is_space_at(line, at, space)) ++at;
      words.emplace_back(line.substr(word_start, at - word_start));
    }
    lines.push_back(std::move(words));
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

bool name_allowed(std::string_view name) {
  int32_t characters = 0;
  bool only_numbers = true;
  bool after_letter = false;  // a mark may follow a letter or its marks
  for (size_t at = 0; at < name.size();) {
    const Utf8Char c = utf8_char_at(name, at);
    at += c.length;
    if (c.code_point == '_' || c.code_point == '-') {
      after_letter = false;
      only_numbers = false;
    } else {
      switch (unicode_class(c.code_point)) {
        case UnicodeClass::kLetter:
          after_letter = true;
          only_numbers = false;
          break;
        case UnicodeClass::kMark:
          // after_letter stays true after a mark, so marks can stack on one letter; a number, `_`
          // or `-` clears it.
          if (!after_letter) return false;
          break;
        case UnicodeClass::kNumber:
          after_letter = false;
          break;
        case UnicodeClass::kOther:
        case UnicodeClass::kInvisible:
          return false;
      }
    }
    ++characters;
  }
  // "12" is refused but "1_" passes, since `_` clears only_numbers.
  return characters >= 1 && characters <= kDeckMaxNameLength && !only_numbers;
}

std::string echo_text(std::string_view text) { return shown_text(text); }

}  // namespace handodds
