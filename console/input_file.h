#ifndef HANDODDS_CONSOLE_INPUT_FILE_H_
#define HANDODDS_CONSOLE_INPUT_FILE_H_

// Reading an input file's bytes, bounded: a deck description or a deck
// list for handodds-exact.

#include <cstddef>
#include <string>

namespace handodds {

enum class DeckInputStatus { kRead, kTooLong, kCannotRead };

// Reads the file at `path` ("-" for standard input) as bytes, at most
// `limit` of them: a longer input is kTooLong after reading limit + 1 bytes,
// so that even an endless input is refused at once.
using DeckFileReader = DeckInputStatus (*)(const std::string& path,
                                           size_t limit, std::string& text);

DeckInputStatus read_deck_file(const std::string& path, size_t limit,
                               std::string& text);

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_INPUT_FILE_H_
