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
// (overlong forms, surrogates and code points beyond U+10FFFF included);
// none when the whole text is UTF-8.
std::optional<TextPosition> first_invalid_utf8(std::string_view text);

// The words of every line, one entry per line (empty for a blank line).
// Lines end at a line feed, a carriage return before it is dropped; `#`
// starts a comment to the end of the line; words are separated by spaces,
// tabs or ideographic spaces (U+3000). A byte order mark at the start is
// skipped. Requires valid UTF-8.
std::vector<std::vector<std::string>> description_lines(std::string_view text);

// Whether `name` may name a group or a draw card: 1 to 20 characters, each a
// letter or digit of any script, `_` or `-`, and not digits alone. Letters
// are told from the rest by excluding the control, punctuation, symbol,
// space and private-use blocks. Requires valid UTF-8.
bool name_allowed(std::string_view name);

// Text from a description made safe to show: control characters (C0, DEL,
// C1) and the invisible direction marks are written as \n, \t, \xNN or
// \u{NNNN}, and text beyond 40 characters is cut with "...". Requires valid
// UTF-8.
std::string echo_text(std::string_view text);

}  // namespace handodds

#endif  // HANDODDS_DECK_DECK_TEXT_H_
