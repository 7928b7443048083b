#ifndef HANDODDS_DECK_FULL_WIDTH_H_
#define HANDODDS_DECK_FULL_WIDTH_H_

// What a Japanese input method types in place of the description's own
// characters, written as those characters before a description is read, so
// that a line typed with the input method on means what it says.

#include <string>
#include <string_view>

namespace handodds {

// `text` with the full-width forms of the ASCII characters (U+FF01 to
// U+FF5E: ＃, ＝, ＞, ＜, ＠, the digits, the letters, ＿, －, ...) written
// as those characters, the ideographic space (U+3000) as a space, and the
// signs ≥ and ≧ as ">=", ≤ and ≦ as "<=". Every other byte is kept, line
// ends included, so lines keep their numbers; the result is never longer
// than `text`. Requires valid UTF-8.
std::string fold_full_width(std::string_view text);

}  // namespace handodds

#endif  // HANDODDS_DECK_FULL_WIDTH_H_
