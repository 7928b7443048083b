/*
 * Checks, splits and echoes description text at the level of bytes and code points.
 * first_invalid_utf8() has to pass the text before the rest sees it, because the decoder behind
 * name_allowed() and echo_text() reads the bytes that a lead byte promises without looking for the
 * end of the text. description_lines() works on bytes and keeps one entry per line, so an entry's
 * index plus one is its line number. No state is kept between calls.
 */
#include "deck/deck_text.h"

#include <cstdio>

namespace handodds {
namespace {

// Decodes the character at `at` of valid UTF-8, moving `at` past it.
uint32_t next_code_point(std::string_view text, size_t& at) {
  // Goes through unsigned char because plain char may be signed, and a byte such as 0xE3 would
  // then widen to a huge value.
  const auto byte = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[i]));
  };
  const uint32_t lead = byte(at);
  if (lead < 0x80) {
    at += 1;
    return lead;
  }
  if (lead < 0xE0) {
    // The lead byte gives the high bits and each later byte six more: C3 A9 is (3 << 6) | 0x29 =
    // U+00E9.
    const uint32_t c = ((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    at += 2;
    return c;
  }
  if (lead < 0xF0) {
    const uint32_t c = ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) |
                       (byte(at + 2) & 0x3F);
    at += 3;
    return c;
  }
  const uint32_t c = ((lead & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) |
                     ((byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
  at += 4;
  return c;
}

bool is_space_at(std::string_view text, size_t at, size_t& length) {
  // Requires at < text.size(). `length` is written only when the answer is true. The three-byte
  // comparison below is harmless near the end, since substr() cuts itself short there.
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

// Characters that are not letters or digits: controls, the Latin-1
// punctuation and symbols, the blocks of punctuation, symbols, arrows,
// shapes and pictographs, the CJK punctuation (the iteration marks stay),
// the full-width punctuation, private use and specials.
bool is_letter_or_digit(uint32_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z') || c == '_' || c == '-';
  }
  struct Range {
    uint32_t first, last;
  };
  // Both ends of a range are excluded. The gaps are deliberate: 0xAA, 0xB5 and 0xBA are letters
  // among the Latin-1 symbols, 0x3005 to 0x3007 stay usable, and 0x30FB is cut out alone so that
  // the long vowel mark 0x30FC after it is kept. A code point in no range counts as a letter.
  static constexpr Range kExcluded[] = {
      {0x80, 0xA9},       {0xAB, 0xB4},        {0xB6, 0xB9},
      {0xBB, 0xBF},       {0xD7, 0xD7},        {0xF7, 0xF7},
      {0x2000, 0x2BFF},   {0x2E00, 0x2E7F},    {0x3000, 0x3004},
      {0x3008, 0x3020},   {0x3030, 0x3030},    {0x30FB, 0x30FB},
      {0xD800, 0xF8FF},   {0xFE00, 0xFE0F},    {0xFE10, 0xFE6F},
      {0xFEFF, 0xFEFF},   {0xFF00, 0xFF0F},    {0xFF1A, 0xFF20},
      {0xFF3B, 0xFF40},   {0xFF5B, 0xFF65},    {0xFFF0, 0xFFFF},
      {0x1F000, 0x1FBFF}, {0xE0000, 0x10FFFF},
  };
  for (const Range& r : kExcluded) {
    if (c >= r.first && c <= r.last) return false;
  }
  return true;
}

bool needs_escape(uint32_t c) {
  // Besides the controls this covers zero-width characters, line and paragraph separators,
  // direction marks and the byte order mark, which would alter a message without being seen.
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::optional<TextPosition> first_invalid_utf8(std::string_view text) {
  int32_t line = 1;
  size_t line_start = 0;
  size_t at = 0;
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const auto continuation = [&](size_t i) {
    // The bounds check makes a character cut off by the end of the text invalid, and it guards the
    // reads of byte(at + 1) further on, which are evaluated only after it succeeds.
    return i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  while (at < text.size()) {
    const unsigned char lead = byte(at);
    size_t length = 0;
    bool ok = true;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      ok = continuation(at + 1);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      ok = continuation(at + 1) && continuation(at + 2) &&
           !(lead == 0xE0 && byte(at + 1) < 0xA0) &&  // overlong
           !(lead == 0xED && byte(at + 1) >= 0xA0);   // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // After F0 a second byte below 90 would encode something under U+10000, an overlong form;
      // after F4 one from 90 up would pass U+10FFFF.
      ok = continuation(at + 1) && continuation(at + 2) &&
           continuation(at + 3) && !(lead == 0xF0 && byte(at + 1) < 0x90) &&
           !(lead == 0xF4 && byte(at + 1) >= 0x90);
    } else {
      // Reached by continuation bytes with no lead (80 to BF), by C0 and C1, which could only
      // begin overlong forms, and by F5 to FF.
      ok = false;
    }
    if (!ok) {
      return TextPosition{line, static_cast<int32_t>(at - line_start + 1)};
    }
    if (lead == '\n') {
      ++line;
      line_start = at + 1;
    }
    at += length;
  }
  return std::nullopt;
}

std::vector<std::vector<std::string>> description_lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  // The comparison includes the end, so an empty text gives one empty entry and "a\n" gives two,
  // the second empty.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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
      // Stepping a byte at a time cannot find a space inside a character, because E3 is a lead
      // byte and is not found among continuation bytes.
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
  size_t at = 0;
  int32_t characters = 0;
  bool only_digits = true;
  while (at < name.size()) {
    const uint32_t c = next_code_point(name, at);
    if (!is_letter_or_digit(c)) return false;
    // Only ASCII digits count here: "12" is refused and "1a" allowed, while full-width digits pass
    // as letters do.
    only_digits &= c >= '0' && c <= '9';
    ++characters;
  }
  return characters >= 1 && characters <= 20 && !only_digits;
}

std::string echo_text(std::string_view text) {
  constexpr int32_t kMaxShown = 40;
  std::string shown;
  size_t at = 0;
  int32_t characters = 0;
  while (at < text.size()) {
    // Tested before decoding, so a text of exactly 40 characters is shown whole and only a 41st
    // brings the dots. An escape counts as the one character it replaces.
    if (characters == kMaxShown) {
      shown += "...";
      break;
    }
    const size_t start = at;
    const uint32_t c = next_code_point(text, at);
    ++characters;
    if (!needs_escape(c)) {
      shown.append(text.substr(start, at - start));
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, c < 0x80 ? "\\x%02X" : "\\u{%04X}",
                    static_cast<unsigned>(c));
      shown += buffer;
    }
  }
  return shown;
}

}  // namespace handodds
