#ifndef HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_
#define HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_stream.h"

namespace handodds {

// Standard output as the program writes it: texts go out byte for byte,
// except that each line feed becomes a carriage return and a line feed.
// A console sees every text at once, its characters shown whatever its code
// page (see write_console_text); a file or pipe gets the bytes unchanged in
// 512-byte blocks, written when a block is full and by flush(). Once a write
// fails nothing more is written (a reader that has gone away will not come
// back), and failed() says so, so that the program can stop instead of
// working for nobody.
class ConsoleOutput {
 public:
  static constexpr size_t kBlockSize = 512;

  // Writes to `stream`; `console` says whether it is a console.
  ConsoleOutput(NativeStream stream, bool console);
  // Appends the bytes to `*sink` instead, as they would reach a descriptor;
  // a block that would take the sink past `capacity` bytes fails as a write
  // to a full device does.
  explicit ConsoleOutput(std::string* sink, size_t capacity = SIZE_MAX);
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;
  ~ConsoleOutput() { flush(); }

  void write(std::string_view text);
  // Writes out whatever is held.
  void flush();
  // True once a write to the stream has failed.
  bool failed() const { return failed_; }

 private:
  void emit(const char* bytes, size_t size);

  NativeStream stream_ = -1;
  std::string* sink_ = nullptr;
  size_t capacity_ = SIZE_MAX;
  bool console_ = false;
  bool failed_ = false;
  size_t held_ = 0;
  char block_[kBlockSize];
};

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_
