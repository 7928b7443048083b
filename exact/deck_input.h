#ifndef HANDODDS_EXACT_DECK_INPUT_H_
#define HANDODDS_EXACT_DECK_INPUT_H_

// Reading a deck description's bytes for handodds-exact --deck.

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

#endif  // HANDODDS_EXACT_DECK_INPUT_H_
