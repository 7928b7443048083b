#ifndef HANDODDS_CONSOLE_CONSOLE_INPUT_H_
#define HANDODDS_CONSOLE_CONSOLE_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console_output.h"
#include "console/console_stream.h"

namespace handodds {

// Standard input read as text, a byte at a time: carriage returns are
// dropped, and a Ctrl+Z byte (26), like the end of the file or pipe, ends
// the input for good. Bytes are fetched in blocks of up to 512 (a console
// gives one line per fetch).
class ConsoleInput {
 public:
  static constexpr size_t kBlockSize = 512;
  static constexpr int kEnd = -1;

  // Reads from `stream`. When `flush_before_fetch` is set (standard input is
  // a console), that output is written out before more input is fetched, so
  // a question is on the screen before the wait.
  ConsoleInput(NativeStream stream, ConsoleOutput* flush_before_fetch);
  // Reads the given bytes, which must outlive this object, then ends.
  explicit ConsoleInput(std::string_view bytes);
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  // The next byte (0..255), or kEnd once the input has ended.
  int get();
  // Makes the byte that get() last returned the next one again. At most one
  // byte can be put back; putting back kEnd does nothing.
  void unget(int c);
  // The next byte without taking it.
  int peek() {
    const int c = get();
    unget(c);
    return c;
  }

 private:
  // Refills the block; false when the input has ended.
  bool fetch();

  NativeStream stream_ = -1;
  std::string_view memory_;
  bool from_memory_ = false;
  ConsoleOutput* flush_before_fetch_ = nullptr;
  bool ended_ = false;
  int put_back_ = kEnd;
  size_t pos_ = 0;
  size_t size_ = 0;
  unsigned char block_[kBlockSize];
};

// True for the bytes an answer may be preceded by: tab, line feed, vertical
// tab, form feed, carriage return and space.
inline bool is_answer_space(int c) { return (c >= 9 && c <= 13) || c == 32; }

// Reads one whole decimal integer, optionally signed, after any white
// space, and stores it in `value`, clamped to the range of int32_t. The byte
// that ends the number is left in the input. Returns 1 when a number was
// stored, 0 when the input held no number at this point (nothing stored,
// the offending byte left in the input, a sign before it used up), and -1
// when the input ended before any digit.
int read_integer(ConsoleInput& in, int32_t& value);

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_CONSOLE_INPUT_H_
