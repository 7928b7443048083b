// Processors on Windows: the calling thread's affinity mask, within the
// processor group it runs in (up to 64 processors).
#include <windows.h>

#include "threads/processor_pins.h"

namespace handodds {
namespace {

constexpr int kMaskBits = static_cast<int>(sizeof(DWORD_PTR) * 8);

}  // namespace

bool allowed_processors(std::vector<int>& processors) {
  // A thread's own mask can only be read by setting it, so the process's
  // mask stands for it: threads here are never narrowed but for a while.
  DWORD_PTR process_mask = 0, system_mask = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask,
                              &system_mask)) {
    return false;
  }
  processors.clear();
  for (int cpu = 0; cpu < kMaskBits; ++cpu) {
    if (process_mask >> cpu & 1) processors.push_back(cpu);
  }
  return !processors.empty();
}

int current_processor() {
  return static_cast<int>(GetCurrentProcessorNumber());
}

bool keep_to_processors(const std::vector<int>& processors) {
  DWORD_PTR mask = 0;
  for (int cpu : processors) {
    if (cpu < 0 || cpu >= kMaskBits) return false;
    mask |= DWORD_PTR{1} << cpu;
  }
  return SetThreadAffinityMask(GetCurrentThread(), mask) != 0;
}

}  // namespace handodds
