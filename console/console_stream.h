#ifndef HANDODDS_CONSOLE_CONSOLE_STREAM_H_
#define HANDODDS_CONSOLE_CONSOLE_STREAM_H_

// The platform's side of the console: how the program gets at its standard
// streams, tells a console from a file or pipe, and moves bytes. There is one
// implementation for POSIX (console_stream_posix.cpp) and one for Windows
// (console_stream_windows.cpp); the build picks one, so nothing above this
// layer knows which platform it runs on.

#include <cstddef>
#include <cstdint>

namespace handodds {

// A stream as the platform knows it: a file descriptor on POSIX, a HANDLE on
// Windows.
using NativeStream = intptr_t;

NativeStream standard_input();
NativeStream standard_output();
NativeStream standard_error();

// Whatever the process needs before it touches its streams (on POSIX: a
// reader that goes away must not end the program, so SIGPIPE is ignored).
void prepare_standard_streams();

// True when the stream is an interactive console rather than a file, a pipe
// or a device.
bool is_console(NativeStream stream);

// The width in columns of the console behind the stream, or 0 when it does
// not say.
int console_columns(NativeStream stream);

// Reads up to `capacity` bytes into `buffer`; a console gives at most one
// line. Returns how many bytes were read: 0 at the end of the input and when
// the read failed.
size_t read_stream(NativeStream stream, unsigned char* buffer, size_t capacity);

// Writes the bytes unchanged. Returns false when not all of them could be
// written.
bool write_stream(NativeStream stream, const char* bytes, size_t size);

// How the bytes of a text encode its characters.
enum class TextEncoding { kShiftJis, kUtf8 };

// Writes text to a console so that its characters show whatever the
// console's own code page. A terminal on POSIX takes the bytes as they are;
// a Windows console is given the characters themselves. Shift-JIS text may
// arrive in pieces that split a double-byte character: the lead byte is held
// until its trail byte comes. Returns false when the text could not be
// written.
bool write_console_text(NativeStream stream, const char* bytes, size_t size,
                        TextEncoding encoding);

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_CONSOLE_STREAM_H_
