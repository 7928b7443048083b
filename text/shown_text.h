#ifndef HANDODDS_TEXT_SHOWN_TEXT_H_
#define HANDODDS_TEXT_SHOWN_TEXT_H_

// The one filter for text a message repeats: an argument, a file's name, a
// word of a deck description, on a terminal or on the page.

#include <cstddef>
#include <string>
#include <string_view>

namespace handodds {

// The longest part of a text that a message repeats, in characters.
inline constexpr size_t kLongestShownText = 40;

// `text` as a message may repeat it: visible characters of any script as
// they are; every character that shows no glyph of its own (controls, format
// characters such as the direction marks, U+200B, U+2060, U+FEFF, U+061C and
// U+00AD, line and paragraph separators, fillers, variation selectors, tags,
// unassigned code points) and every byte that is not UTF-8 written as an
// escape: \xNN below U+0080 and for such a byte, \u{NNNN} above; cut after
// kLongestShownText characters, with "..." after the cut. So no text can
// move the cursor, change colours, reorder or hide what follows it, pass
// for another by an invisible difference, or fill the screen, and what a
// user typed in any script reads back as typed.
std::string shown_text(std::string_view text);

}  // namespace handodds

#endif  // HANDODDS_TEXT_SHOWN_TEXT_H_
