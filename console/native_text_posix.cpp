/*
 * Hands arguments and file names through byte for byte, taking the system's strings as UTF-8
 * already.
 */
#include "console/native_text.h"

namespace handodds {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::FILE* open_for_reading(const std::string& utf8_path) {
  return std::fopen(utf8_path.c_str(), "rb");
}

}  // namespace handodds
