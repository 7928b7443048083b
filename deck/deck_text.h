#ifndef HANDODDS_DECK_DECK_TEXT_H_
#define HANDODDS_DECK_DECK_TEXT_H_

// The text level of a deck description: UTF-8, lines, comments, words,
// names, and text echoed back in a message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace handodds {

struct TextPosition {
  int32_t line;    // 1 for the first
  int32_t column;  // in bytes, 1 for the first
};

// Where the first byte is that does not belong to well-formed UTF-8
// (overlong forms, surrogates and code points beyond U+10FFFF included),
// its line counted as description_lines counts them; none when the whole
// text is UTF-8.
std::optional<TextPosition> first_invalid_utf8(std::string_view text);

// The words of every line, one entry per line (empty for a blank line).
// Lines end at a line feed, a carriage return or the two together, as a
// text box reads them; `#` starts a comment to the end of the line; words
// are separated by spaces, tabs or ideographic spaces (U+3000). A byte
// order mark at the start is skipped. Requires valid UTF-8.
std::vector<std::vector<std::string>> description_lines(std::string_view text);

// Whether `name` may name a group or a draw card: 1 to kDeckMaxNameLength
// characters (code points, a combining mark counted as one), each a letter
// of any script with the combining marks that follow it, a number of any
// script, `_` or `-`, and not numbers alone. Letters, marks and numbers are
// Unicode's categories; the invisible ones among them (fillers, the
// grapheme joiner, variation selectors) and every format or control
// character are refused, so that two names that look the same are the
// same. Requires valid UTF-8.
bool name_allowed(std::string_view name);

// Text from a description made safe to show, as every message shows text
// (text/shown_text.h). Requires valid UTF-8.
std::string echo_text(std::string_view text);

}  // namespace handodds

#endif  // HANDODDS_DECK_DECK_TEXT_H_
