#include "console/shown_argument.h"

#include <cstdint>
#include <cstdio>

namespace handodds {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, and its
// code point in `*cp`; 0 when the bytes there are not UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
size_t utf8_sequence(std::string_view s, uint32_t* cp) {
  const unsigned char b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  size_t n;
  uint32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, min = 0x80, *cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, min = 0x800, *cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, min = 0x10000, *cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    *cp = (*cp << 6) | (b & 0x3F);
  }
  if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) {
    return 0;
  }
  return n;
}

// Characters a terminal acts on or that change how the text around them
// reads, rather than showing as themselves.
bool must_escape(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ||
         (cp >= 0x200E && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string shown_argument(std::string_view arg) {
  std::string s;
  size_t at = 0;
  for (size_t shown = 0; at < arg.size() && shown < kLongestShownArgument;
       ++shown) {
    uint32_t cp = 0;
    const size_t n = utf8_sequence(arg.substr(at), &cp);
    char escape[16];
    if (n == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X",
                    static_cast<unsigned char>(arg[at]));
      s += escape;
      at += 1;
    } else if (must_escape(cp)) {
      std::snprintf(escape, sizeof escape, cp < 0x80 ? "\\x%02X" : "\\u{%04X}",
                    static_cast<unsigned>(cp));
      s += escape;
      at += n;
    } else {
      s.append(arg.substr(at, n));
      at += n;
    }
  }
  if (at < arg.size()) s += "...";
  return s;
}

}  // namespace handodds
