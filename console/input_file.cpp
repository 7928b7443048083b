/*
 * Reads a whole input into one buffer of fixed size, and touches `text` beyond clearing it only on
 * success.
 */
#include "console/input_file.h"

#include <cstdio>
#include <vector>

#include "console/native_text.h"

namespace handodds {

DeckInputStatus read_deck_file(const std::string& path, size_t limit,
                               std::string& text) {
  text.clear();
  std::FILE* file = path == "-" ? stdin : open_for_reading(path);
  if (file == nullptr) return DeckInputStatus::kCannotRead;
  // The extra byte tells an input of exactly `limit` bytes from a longer one.
  std::vector<char> buffer(limit + 1);
  size_t got = 0;
  while (got < buffer.size()) {
    const size_t n =
        std::fread(buffer.data() + got, 1, buffer.size() - got, file);
    // Zero means end or error; ferror() tells which, and must be asked before fclose().
    if (n == 0) break;
    got += n;
  }
  const bool failed = std::ferror(file) != 0;
  if (file != stdin) std::fclose(file);
  if (failed) return DeckInputStatus::kCannotRead;
  if (got > limit) return DeckInputStatus::kTooLong;
  text.assign(buffer.data(), got);
  return DeckInputStatus::kRead;
}

}  // namespace handodds
