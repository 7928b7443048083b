// handodds-exact: the exact odds beside the simulation. All the work is in
// run_exact_command(); this only connects it to the process.
#include <string>
#include <vector>

#include "console/console_stream.h"
#include "console/exact_command.h"

namespace {

// UTF-8 text, shown as characters on a console and written as the bytes
// themselves into a file or pipe.
bool write_utf8(handodds::NativeStream stream, const std::string& text) {
  if (text.empty()) return true;
  if (handodds::is_console(stream)) {
    return handodds::write_console_text(stream, text.data(), text.size(),
                                        handodds::TextEncoding::kUtf8);
  }
  return handodds::write_stream(stream, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const handodds::CommandOutcome outcome = handodds::run_exact_command(args);
  write_utf8(handodds::standard_error(), outcome.err);
  if (!write_utf8(handodds::standard_output(), outcome.out)) {
    write_utf8(handodds::standard_error(),
               "handodds-exact: cannot write the output\n");
    return handodds::kExitWriteFailed;
  }
  return outcome.status;
}
