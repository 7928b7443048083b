#ifndef HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_
#define HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console_stream.h"

namespace handodds {

// Standard output as the program writes it: texts go out byte for byte,
// except that each line feed becomes a carriage return and a line feed.
// A console sees every text at once, its characters shown whatever its code
// page (see write_console_text); a file or pipe gets the bytes unchanged in
// 512-byte blocks, written when a block is full and by flush(). Failed writes
// are ignored.
class ConsoleOutput {
 public:
  static constexpr size_t kBlockSize = 512;

  // Writes to `stream`; `console` says whether it is a console.
  ConsoleOutput(NativeStream stream, bool console);
  // Appends the bytes to `*sink` instead, as they would reach a descriptor.
  explicit ConsoleOutput(std::string* sink);
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;
  ~ConsoleOutput() { flush(); }

  void write(std::string_view text);
  // Writes out whatever is held.
  void flush();

 private:
  void emit(const char* bytes, size_t size);

  NativeStream stream_ = -1;
  std::string* sink_ = nullptr;
  bool console_ = false;
  size_t held_ = 0;
  char block_[kBlockSize];
};

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_
