#include "console/console_output.h"

#include <errno.h>
#include <unistd.h>

namespace handodds {

ConsoleOutput::ConsoleOutput(int fd, bool unbuffered)
    : fd_(fd), unbuffered_(unbuffered) {}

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
  if (unbuffered_ || held_ == kBlockSize) flush();
}

void ConsoleOutput::flush() {
  if (held_ == 0) return;
  emit(block_, held_);
  held_ = 0;
}

void ConsoleOutput::emit(const char* bytes, size_t size) {
  if (sink_ != nullptr) {
    sink_->append(bytes, size);
    return;
  }
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nothing to be done about a failed write
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace handodds
