#include <errno.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/console_stream.h"

namespace handodds {
namespace {

int fd_of(NativeStream stream) { return static_cast<int>(stream); }

}  // namespace

NativeStream standard_input() { return STDIN_FILENO; }
NativeStream standard_output() { return STDOUT_FILENO; }
NativeStream standard_error() { return STDERR_FILENO; }

void prepare_standard_streams() {
  // Failed writes are ignored like any other; a closed pipe is one of them.
  signal(SIGPIPE, SIG_IGN);
}

bool is_console(NativeStream stream) { return isatty(fd_of(stream)) != 0; }

int console_columns(NativeStream stream) {
  winsize size{};
  return ioctl(fd_of(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

size_t read_stream(NativeStream stream, unsigned char* buffer,
                   size_t capacity) {
  for (;;) {
    const ssize_t n = ::read(fd_of(stream), buffer, capacity);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<size_t>(n) : 0;
  }
}

bool write_stream(NativeStream stream, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_of(stream), bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A terminal here shows the bytes in its own encoding; where that is UTF-8,
// luit converts the Shift-JIS text on its way to the screen.
bool write_console_text(NativeStream stream, const char* bytes, size_t size,
                        TextEncoding) {
  return write_stream(stream, bytes, size);
}

}  // namespace handodds
