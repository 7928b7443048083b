#ifndef HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_
#define HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace handodds {

// Standard output as the program writes it: texts go out byte for byte,
// except that each line feed becomes a carriage return and a line feed.
// A terminal sees every text at once; a file or pipe gets 512-byte blocks,
// written when a block is full and by flush(). Failed writes are ignored.
class ConsoleOutput {
 public:
  static constexpr size_t kBlockSize = 512;

  // Writes to the open descriptor `fd`, each text at once when `unbuffered`.
  ConsoleOutput(int fd, bool unbuffered);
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

  int fd_ = -1;
  std::string* sink_ = nullptr;
  bool unbuffered_ = false;
  size_t held_ = 0;
  char block_[kBlockSize];
};

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_CONSOLE_OUTPUT_H_
