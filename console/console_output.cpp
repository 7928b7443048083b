/*
 * Gathers text in a fixed block, writing each line feed as CR LF, and sends it to a string, a
 * console or a stream. write() fills the block and flush() empties it through emit(). After one
 * failed emit, later blocks are dropped.
 */
#include "console/console_output.h"

namespace handodds {

ConsoleOutput::ConsoleOutput(NativeStream stream, bool console)
    : stream_(stream), console_(console) {}

ConsoleOutput::ConsoleOutput(std::string* sink, size_t capacity)
    : sink_(sink), capacity_(capacity) {}

void ConsoleOutput::write(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      if (held_ == kBlockSize) flush();
      block_[held_++] = '\r';
    }
    if (held_ == kBlockSize) flush();
    block_[held_++] = c;
  }
  if (console_ || held_ == kBlockSize) flush();
}

void ConsoleOutput::flush() {
  if (held_ == 0) return;
  emit(block_, held_);
  held_ = 0;
}

void ConsoleOutput::emit(const char* bytes, size_t size) {
  if (failed_) {
    // Bytes after a lost block would only mislead a reader who came back.
  } else if (sink_ != nullptr) {
    // A block goes in whole or not at all: with capacity 10 and 8 bytes in the sink, 3 more fail.
    failed_ = size > capacity_ - sink_->size();
    if (!failed_) sink_->append(bytes, size);
  } else if (console_) {
    failed_ =
        !write_console_text(stream_, bytes, size, TextEncoding::kShiftJis);
  } else {
    failed_ = !write_stream(stream_, bytes, size);
  }
}

}  // namespace handodds
