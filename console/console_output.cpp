#include "console/console_output.h"

namespace handodds {

ConsoleOutput::ConsoleOutput(NativeStream stream, bool console)
    : stream_(stream), console_(console) {}

ConsoleOutput::ConsoleOutput(std::string* sink) : sink_(sink) {}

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

// Nothing is to be done about a failed write.
void ConsoleOutput::emit(const char* bytes, size_t size) {
  if (sink_ != nullptr) {
    sink_->append(bytes, size);
  } else if (console_) {
    write_console_text(stream_, bytes, size, TextEncoding::kShiftJis);
  } else {
    write_stream(stream_, bytes, size);
  }
}

}  // namespace handodds
