#ifndef HANDODDS_THREADS_WORK_QUEUE_H_
#define HANDODDS_THREADS_WORK_QUEUE_H_

// Work shared by taking, not by splitting in advance: every thread takes the
// next item as soon as it is done with its last, so a thread slowed by
// another process simply takes fewer. What each item computes depends on the
// item alone, never on which thread took it. Where the threads are as many
// as the processors they may run on, each keeps to one of its own
// (processor_pins); with more processors the scheduler has a free one to
// move a thread to, and is left to it.

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "check/dcheck.h"
#include "threads/processor_pins.h"

namespace handodds {

// Runs work(i) for items i = 0, 1, ... below `items`, handed out in that
// order to up to `threads` threads, the calling one included. Once a work(i)
// returns false no further item is handed out; those already taken run to
// their end. Returns how many items ran: they are items [0, returned). Should
// no thread start, the calling one does everything. Requires threads >= 0
// and items >= 0.
template <typename Work>
int share_work(int threads, int items, const Work& work) {
  HANDODDS_DCHECK(threads >= 0 && items >= 0);
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  auto take_items = [&] {
    while (!stop.load(std::memory_order_relaxed)) {
      const int i = next.fetch_add(1);
      if (i >= items) return;
      if (!work(i)) stop.store(true, std::memory_order_relaxed);
    }
  };
  const int wanted = threads < items ? threads : items;
  std::vector<int> processors;
  if (wanted > 1) processors = processors_to_spread_over();
  const bool spread =
      wanted > 1 && static_cast<int>(processors.size()) == wanted;
  ProcessorPin pin(spread ? processors[0] : -1);
  std::vector<std::thread> helpers;
  for (int t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back([&, t] {
        ProcessorPin helper_pin(spread ? processors[t] : -1);
        take_items();
      });
    } catch (const std::system_error&) {
      break;
    }
  }
  // A new thread may wait its turn on this processor before it can move to
  // its own, for as long as this one runs (milliseconds on some systems):
  // let it go first.
  if (spread) std::this_thread::yield();
  take_items();
  for (std::thread& h : helpers) h.join();
  const int taken = next.load();
  return taken < items ? taken : items;
}

}  // namespace handodds

#endif  // HANDODDS_THREADS_WORK_QUEUE_H_
