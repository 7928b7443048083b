#include "deck/full_width.h"

namespace handodds {

std::string fold_full_width(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto byte = [&](size_t i) {
      return static_cast<unsigned char>(text[at + i]);
    };
    // Every character folded is three bytes long in UTF-8, and valid UTF-8
    // puts no lead byte among a character's continuation bytes, so a match
    // here is always a whole character.
    if (at + 3 <= text.size()) {
      const unsigned char b0 = byte(0), b1 = byte(1), b2 = byte(2);
      if (b0 == 0xEF &&
          ((b1 == 0xBC && b2 >= 0x81) || (b1 == 0xBD && b2 <= 0x9E))) {
        // U+FF01..U+FF5E, each 0xFEE0 above its ASCII character.
        const unsigned code = (((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu)) + 0xF000u;
        folded += static_cast<char>(code - 0xFEE0u);
        at += 3;
        continue;
      }
      if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {  // U+3000
        folded += ' ';
        at += 3;
        continue;
      }
      if (b0 == 0xE2 && b1 == 0x89 && b2 >= 0xA4 && b2 <= 0xA7) {
        // U+2264 ≤, U+2265 ≥, U+2266 ≦, U+2267 ≧
        folded += (b2 & 1) != 0 ? ">=" : "<=";
        at += 3;
        continue;
      }
    }
    folded += text[at];
    ++at;
  }
  return folded;
}

}  // namespace handodds
