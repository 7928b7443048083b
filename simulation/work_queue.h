#ifndef HANDODDS_SIMULATION_WORK_QUEUE_H_
#define HANDODDS_SIMULATION_WORK_QUEUE_H_

// Work shared by taking, not by splitting in advance: every thread takes the
// next item as soon as it is done with its last, so a thread slowed by
// another process simply takes fewer. What each item computes depends on the
// item alone, never on which thread took it.

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace handodds {

// Runs work(i) once for every i in [0, items) on up to `threads` threads,
// the calling one included, and returns when all are done. Should no thread
// start, the calling one does everything.
template <typename Work>
void share_work(int threads, int items, const Work& work) {
  std::atomic<int> next{0};
  auto take_items = [&] {
    for (int i = next.fetch_add(1); i < items; i = next.fetch_add(1)) work(i);
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads && t < items; ++t) {
    try {
      helpers.emplace_back(take_items);
    } catch (const std::system_error&) {
      break;
    }
  }
  take_items();
  for (std::thread& h : helpers) h.join();
}

}  // namespace handodds

#endif  // HANDODDS_SIMULATION_WORK_QUEUE_H_
