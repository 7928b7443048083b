#include <windows.h>

#include <string>

#include "console/console_stream.h"
#include "console/shift_jis.h"

namespace handodds {
namespace {

constexpr UINT kShiftJisCodePage = 932;

HANDLE handle_of(NativeStream stream) {
  return reinterpret_cast<HANDLE>(stream);
}

NativeStream stream_of(DWORD which) {
  return reinterpret_cast<NativeStream>(GetStdHandle(which));
}

// The characters of `bytes` as UTF-16, or false when the code page cannot
// convert them (a system without the Shift-JIS tables, say).
bool to_utf16(UINT code_page, const char* bytes, size_t size,
              std::wstring& wide) {
  const int length = MultiByteToWideChar(code_page, 0, bytes,
                                         static_cast<int>(size), nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<size_t>(length));
  return MultiByteToWideChar(code_page, 0, bytes, static_cast<int>(size),
                             wide.data(), length) == length;
}

}  // namespace

NativeStream standard_input() { return stream_of(STD_INPUT_HANDLE); }
NativeStream standard_output() { return stream_of(STD_OUTPUT_HANDLE); }
NativeStream standard_error() { return stream_of(STD_ERROR_HANDLE); }

// Windows has no signal for a closed pipe: the write just fails.
void prepare_standard_streams() {}

// GetFileType tells a character device from a file or pipe; of the character
// devices only a console has a console mode (NUL, for one, has none).
bool is_console(NativeStream stream) {
  const HANDLE h = handle_of(stream);
  DWORD mode = 0;
  return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode) != 0;
}

// The visible width of the window, not of its scroll-back buffer.
int console_columns(NativeStream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handle_of(stream), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// A console in its usual line mode hands over one line per read. A pipe
// whose writer has gone fails with ERROR_BROKEN_PIPE, which is its end.
size_t read_stream(NativeStream stream, unsigned char* buffer,
                   size_t capacity) {
  DWORD n = 0;
  if (!ReadFile(handle_of(stream), buffer, static_cast<DWORD>(capacity), &n,
                nullptr)) {
    return 0;
  }
  return n;
}

bool write_stream(NativeStream stream, const char* bytes, size_t size) {
  while (size > 0) {
    DWORD n = 0;
    if (!WriteFile(handle_of(stream), bytes, static_cast<DWORD>(size), &n,
                   nullptr) ||
        n == 0) {
      return false;
    }
    bytes += n;
    size -= n;
  }
  return true;
}

// A console shows bytes in its own code page, which is 932 only on a
// Japanese system; elsewhere the Shift-JIS text would be garbage. Given the
// characters as UTF-16 it shows them whatever its code page.
bool write_console_text(NativeStream stream, const char* bytes, size_t size,
                        TextEncoding encoding) {
  // Only standard output carries Shift-JIS, so one held byte serves.
  static ShiftJisSplitter splitter;
  std::string whole;
  UINT code_page = CP_UTF8;
  if (encoding == TextEncoding::kShiftJis) {
    splitter.split(std::string_view(bytes, size), whole);
    bytes = whole.data();
    size = whole.size();
    code_page = kShiftJisCodePage;
  }
  if (size == 0) return true;
  std::wstring wide;
  if (!to_utf16(code_page, bytes, size, wide)) {
    return write_stream(stream, bytes, size);
  }
  const wchar_t* at = wide.data();
  DWORD left = static_cast<DWORD>(wide.size());
  while (left > 0) {
    DWORD n = 0;
    if (!WriteConsoleW(handle_of(stream), at, left, &n, nullptr) || n == 0) {
      return false;
    }
    at += n;
    left -= n;
  }
  return true;
}

}  // namespace handodds
