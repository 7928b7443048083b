// A link of card numbers: `ydke://`, then the main deck, the extra deck and
// the side deck, each in base64 and followed by `!` (the last `!` may be
// left out). Each part's bytes are the cards' numbers as little-endian
// 32-bit integers, a card a number.
#include <string>
#include <vector>

#include "deck/deck_text.h"
#include "decklist/list_builder.h"

namespace handodds {
namespace {

constexpr const char* kPartNames[] = {"main", "extra", "side"};
constexpr DeckSection kPartSections[] = {
    DeckSection::kMain, DeckSection::kExtra, DeckSection::kSide};

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes base64 with or without its `=` padding. On failure, `bad` is the
// offending character's place (0 for the first); a part whose length no
// bytes can have is refused at its end.
bool decode_base64(std::string_view part, std::string& bytes, size_t& bad) {
  size_t end = part.size();
  size_t padding = 0;
  while (end > 0 && part[end - 1] == '=' && padding < 2) {
    --end;
    ++padding;
  }
  uint32_t bits = 0;
  int held = 0;
  for (size_t i = 0; i < end; ++i) {
    const int v = base64_value(part[i]);
    if (v < 0) {
      bad = i;
      return false;
    }
    bits = (bits << 6) | static_cast<uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>((bits >> held) & 0xFF);
    }
  }
  // Four characters give three bytes; one left over gives none, and the
  // padding must make up a whole group of four.
  if (end % 4 == 1 || (padding > 0 && (end + padding) % 4 != 0)) {
    bad = part.size();
    return false;
  }
  return true;
}

// The text of a character at a byte's place (within the part), whole when
// it is UTF-8's lead.
std::string character_at(std::string_view part, size_t at) {
  size_t length = 1;
  while (at + length < part.size() &&
         (static_cast<unsigned char>(part[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return echo_text(part.substr(at, length));
}

}  // namespace

DeckListReading read_number_link(std::string_view text) {
  ListBuilder builder(DeckListFormat::kLink);
  std::string_view rest;
  bool found = false;
  int32_t line = 0;
  for (const std::string_view raw : list_lines(text)) {
    ++line;
    const std::string_view t = trim_blank(raw);
    if (t.empty()) continue;
    if (found) {
      builder.refuse(DeckListProblem::kNotACard, line,
                     {echo_text(t), "link_alone"});
      return builder.finish();
    }
    found = true;
    rest = t.substr(7);  // after ydke://, which read_deck_list found there
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t bang = rest.find('!', start);
    if (bang == std::string_view::npos) bang = rest.size();
    parts.push_back(rest.substr(start, bang - start));
    if (bang == rest.size()) break;
    start = bang + 1;
  }
  // The `!` after the side deck leaves an empty part behind it.
  if (parts.size() == 4 && parts.back().empty()) parts.pop_back();
  if (parts.size() != 3) {
    builder.refuse(DeckListProblem::kLinkParts, 0,
                   {std::to_string(parts.size())});
    return builder.finish();
  }
  for (size_t p = 0; p < 3; ++p) {
    std::string bytes;
    size_t bad = 0;
    if (!decode_base64(parts[p], bytes, bad)) {
      if (bad >= parts[p].size()) {
        builder.refuse(DeckListProblem::kLinkEndsShort, 0, {kPartNames[p]});
      } else {
        builder.refuse(DeckListProblem::kLinkNotBase64, 0,
                       {kPartNames[p], character_at(parts[p], bad),
                        std::to_string(bad + 1)});
      }
      return builder.finish();
    }
    if (bytes.size() % 4 != 0) {
      builder.refuse(DeckListProblem::kLinkPartNotWhole, 0,
                     {kPartNames[p], std::to_string(bytes.size())});
      return builder.finish();
    }
    for (size_t at = 0; at < bytes.size(); at += 4) {
      uint32_t number = 0;
      for (int b = 3; b >= 0; --b) {
        number = (number << 8) | static_cast<unsigned char>(bytes[at + b]);
      }
      builder.add(kPartSections[p], std::to_string(number), true, 1, 0);
    }
  }
  return builder.finish();
}

}  // namespace handodds
