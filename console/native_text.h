#ifndef HANDODDS_CONSOLE_NATIVE_TEXT_H_
#define HANDODDS_CONSOLE_NATIVE_TEXT_H_

// Text that comes from the system, as UTF-8 on every platform: the
// program's arguments, and file names to open. Windows hands both over in
// UTF-16 and would squeeze them through its ANSI code page otherwise, which
// loses names such as 初動.

#include <cstdio>
#include <string>
#include <vector>

namespace handodds {

// The arguments after the program's name, in UTF-8. Requires the argc and
// argv that main() received.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Opens the file named `utf8_path` to read its bytes; null when it cannot.
std::FILE* open_for_reading(const std::string& utf8_path);

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_NATIVE_TEXT_H_
