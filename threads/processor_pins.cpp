/*
 * Builds processor lists and a scoped pin on the system's calls, falling back to the machine's
 * count where the list is unknown.
 */
#include "threads/processor_pins.h"

#include <algorithm>
#include <thread>

namespace handodds {

std::vector<int> processors_to_spread_over() {
  std::vector<int> processors;
  if (!allowed_processors(processors)) return {};
  const auto here =
      std::find(processors.begin(), processors.end(), current_processor());
  // Moves only the current processor to the front: 0 1 2 3 on 2 becomes 2 0 1 3.
  if (here != processors.end()) std::rotate(processors.begin(), here, here + 1);
  return processors;
}

int processors_available() {
  std::vector<int> processors;
  if (allowed_processors(processors)) {
    return static_cast<int>(processors.size());
  }
  const unsigned machine = std::thread::hardware_concurrency();
  return machine == 0 ? 1 : static_cast<int>(machine);
}

ProcessorPin::ProcessorPin(int processor) {
  if (processor < 0) return;
  std::vector<int> before;
  if (!allowed_processors(before)) return;
  // Saved only once the pin took, so the destructor restores nothing after a refusal.
  if (keep_to_processors({processor})) before_ = std::move(before);
}

ProcessorPin::~ProcessorPin() {
  if (!before_.empty()) keep_to_processors(before_);
}

}  // namespace handodds
