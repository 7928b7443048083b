#ifndef HANDODDS_CONSOLE_SHOWN_ARGUMENT_H_
#define HANDODDS_CONSOLE_SHOWN_ARGUMENT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace handodds {

// The longest part of an argument that a message repeats, in characters.
constexpr size_t kLongestShownArgument = 40;

// An argument as a message on a terminal may repeat it: printable characters
// of any script as they are; control characters (C0, DEL and C1), the
// invisible marks that reorder text, and bytes that are not UTF-8 written as
// escapes (\xNN, \u{NNNN}); cut after kLongestShownArgument characters, with
// "..." after the cut. So no argument can move the cursor, change colours,
// hide what follows it or fill the screen, and what a user typed in any
// script reads back as typed.
std::string shown_argument(std::string_view arg);

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_SHOWN_ARGUMENT_H_
