#ifndef HANDODDS_TEXT_UTF8_H_
#define HANDODDS_TEXT_UTF8_H_

// The one UTF-8 decoder of the program's texts.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace handodds {

struct Utf8Char {
  size_t length = 0;  // in bytes; 0 when the bytes there are not UTF-8
  uint32_t code_point = 0;
};

// The character at byte `at` of `text`. Overlong forms, surrogates, code
// points past U+10FFFF and a sequence cut by the end of `text` are not UTF-8.
// Requires at < text.size().
Utf8Char utf8_char_at(std::string_view text, size_t at);

}  // namespace handodds

#endif  // HANDODDS_TEXT_UTF8_H_
