// Processors on Linux: the calling thread's CPU affinity.
#include <pthread.h>
#include <sched.h>

#include "threads/processor_pins.h"

namespace handodds {

bool allowed_processors(std::vector<int>& processors) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) != 0) {
    return false;
  }
  // Cleared only once the query has succeeded, so a failed call leaves the caller's vector as it
  // was.
  processors.clear();
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
  }
  return !processors.empty();
}

int current_processor() { return sched_getcpu(); }

bool keep_to_processors(const std::vector<int>& processors) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : processors) {
    // A cpu_set_t has no bit for such an index; one of them refuses the whole list before the
    // thread's affinity is touched.
    if (cpu < 0 || cpu >= CPU_SETSIZE) return false;
    CPU_SET(cpu, &set);
  }
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

}  // namespace handodds
