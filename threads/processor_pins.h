#ifndef HANDODDS_THREADS_PROCESSOR_PINS_H_
#define HANDODDS_THREADS_PROCESSOR_PINS_H_

// Keeps each thread of a piece of shared work on a processor of its own.
// Left to itself, a scheduler may start a helper thread on the processor its
// parent runs on and keep both there while another program has the other
// processor to itself; the work then takes as long as on one thread. Kept
// apart, the two share the busy processor's time only half the while, and
// the work queue hands the faster thread more of the work.
//
// What differs between systems is in processor_pins_{linux,windows,none}.cpp:
// which processors a thread may run on, which it runs on, and setting them.

#include <vector>

namespace handodds {

// The processors the calling thread may run on, the one it runs on first;
// empty where the system does not tell.
std::vector<int> processors_to_spread_over();

// How many processors the calling thread may run on: those the system lets
// it use (a narrowed affinity, a container's share), else as many as the
// machine has, and at least 1.
int processors_available();

// While it lives, keeps the calling thread on `processor` (one of
// processors_to_spread_over()); then lets it run where it might before. Does
// nothing for a processor below 0, or where the system refuses.
class ProcessorPin {
 public:
  explicit ProcessorPin(int processor);
  ~ProcessorPin();
  ProcessorPin(const ProcessorPin&) = delete;
  ProcessorPin& operator=(const ProcessorPin&) = delete;

 private:
  std::vector<int> before_;  // empty when nothing was changed
};

// The system's side, for the calling thread: the processors it may run on
// (false where unknown), the one it runs on now (-1 where unknown), and
// keeping it to a set of them (false where refused).
bool allowed_processors(std::vector<int>& processors);
int current_processor();
bool keep_to_processors(const std::vector<int>& processors);

}  // namespace handodds

#endif  // HANDODDS_THREADS_PROCESSOR_PINS_H_
