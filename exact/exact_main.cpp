// handodds-exact: the exact odds beside the simulation. All the work is in
// run_exact_command(); this only connects it to the process, and asks the
// one thing the portable part cannot: whether standard output is a
// terminal, and how wide.
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_stream.h"
#include "console/native_text.h"
#include "exact/exact_command.h"

namespace {

handodds::OutputDevice standard_output_device() {
  handodds::OutputDevice device;
  const handodds::NativeStream out = handodds::standard_output();
  device.terminal = handodds::is_console(out);
  if (device.terminal) {
    device.columns = handodds::terminal_columns(handodds::console_columns(out),
                                                std::getenv("COLUMNS"));
  }
  return device;
}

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
  const std::vector<std::string> args =
      handodds::command_line_arguments(argc, argv);
  const handodds::CommandOutcome outcome =
      handodds::run_exact_command(args, standard_output_device());
  write_utf8(handodds::standard_error(), outcome.err);
  if (!write_utf8(handodds::standard_output(), outcome.out)) {
    write_utf8(handodds::standard_error(),
               "handodds-exact: cannot write the output\n");
    return handodds::kExitWriteFailed;
  }
  return outcome.status;
}
