/*
 * Decodes the text one character at a time, copying visible ones and escaping the rest, until the
 * text or the character budget runs out.
 */
#include "text/shown_text.h"

#include <cstdint>
#include <cstdio>

#include "text/unicode_class.h"
#include "text/utf8.h"

namespace handodds {

std::string shown_text(std::string_view text) {
  std::string s;
  size_t at = 0;
  for (size_t shown = 0; at < text.size() && shown < kLongestShownText;
       ++shown) {
    const Utf8Char c = utf8_char_at(text, at);
    char escape[16];
    if (c.length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X",
                    static_cast<unsigned char>(text[at]));
      s += escape;
      // Only one byte, so a valid character right after it still decodes.
      at += 1;
    } else if (unicode_class(c.code_point) == UnicodeClass::kInvisible) {
      std::snprintf(escape, sizeof escape,
                    c.code_point < 0x80 ? "\\x%02X" : "\\u{%04X}",
                    static_cast<unsigned>(c.code_point));
      s += escape;
      at += c.length;
    } else {
      s.append(text.substr(at, c.length));
      at += c.length;
    }
  }
  if (at < text.size()) s += "...";
  return s;
}

}  // namespace handodds
