#include <windows.h>

#include "console/native_text.h"

// The C runtime's own split of the command line into UTF-16 arguments,
// exactly as it splits it for main(): msvcrt.dll's, so that the programs
// need no library beyond it and kernel32.dll.
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env,
                              int expand_wildcards, int* start_info);

namespace handodds {
namespace {

std::string to_utf8(const wchar_t* wide) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr,
                      nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  int start_info = 0;
  if (__wgetmainargs(&count, &wide, &environment, 0, &start_info) != 0 ||
      wide == nullptr || count != argc) {
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(to_utf8(wide[i]));
  return args;
}

std::FILE* open_for_reading(const std::string& utf8_path) {
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_path.data(),
                          static_cast<int>(utf8_path.size()), nullptr, 0);
  if (length <= 0) return nullptr;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_path.data(),
                      static_cast<int>(utf8_path.size()), wide.data(), length);
  return _wfopen(wide.c_str(), L"rb");
}

}  // namespace handodds
