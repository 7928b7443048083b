#ifndef HANDODDS_TEXT_UNICODE_CLASS_H_
#define HANDODDS_TEXT_UNICODE_CLASS_H_

// What a code point is to a name and to an echo, from a table generated once
// from the Unicode data (tools/unicode_table.py; the version in
// kUnicodeVersion), so that no answer depends on the C library's locale.

#include <cstddef>
#include <cstdint>

namespace handodds {

enum class UnicodeClass : uint32_t {
  kOther = 0,   // punctuation, symbols, spaces, private use
  kLetter = 1,  // the letter categories (L*), fillers excluded
  kMark = 2,    // the combining marks (M*), the invisible ones excluded
  kNumber = 3,  // the number categories (N*)
  // Shows no glyph of its own: controls, format characters, line and
  // paragraph separators, surrogates, unassigned code points, fillers,
  // variation selectors and the other default ignorable characters.
  kInvisible = 4,
};

// Requires c <= 0x10FFFF.
UnicodeClass unicode_class(uint32_t c);

extern const char kUnicodeVersion[];
extern const uint32_t kUnicodeRuns[];
extern const size_t kUnicodeRunCount;

}  // namespace handodds

#endif  // HANDODDS_TEXT_UNICODE_CLASS_H_
