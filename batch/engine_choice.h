#ifndef HANDODDS_BATCH_ENGINE_CHOICE_H_
#define HANDODDS_BATCH_ENGINE_CHOICE_H_

// The engine as a user may choose it, to track down a fault or to measure
// on their own machine: HANDODDS_VECTOR names the vector unit (as
// vector_unit_name() gives it: plain, avx2, ...), HANDODDS_THREADS the
// threads (1 to kMostThreads, in plain digits). Neither changes a draw or
// a tally, only how fast they come. A value that cannot be honoured is
// ignored, with one line saying so, and the default used in its place. The
// program and the benchmark read them once, at start.

#include <string>
#include <vector>

#include "lanes/lane_engine.h"
#include "units/lane_units.h"

namespace handodds {

constexpr const char* kVectorVariable = "HANDODDS_VECTOR";
constexpr const char* kThreadsVariable = "HANDODDS_THREADS";

// A unit this build has, and whether this processor runs it.
struct BuiltUnit {
  VectorUnit unit;
  bool runs;
};

struct EngineChoice {
  LaneEngineOptions options;
  // Whether the unit and the threads are the variables' rather than the
  // defaults'.
  bool vector_chosen = false;
  bool threads_chosen = false;
  // A line (without its line feed) for each value ignored, saying what was
  // ignored, why, and what is used instead.
  std::vector<std::string> notices;
};

// What the values `vector` and `threads` choose (null or empty when the
// variable is not set) over `defaults`, in a build with `units`, best first.
// A unit is named as vector_unit_name() gives it, in any case.
EngineChoice choose_engine(const char* vector, const char* threads,
                           const std::vector<BuiltUnit>& units,
                           const LaneEngineOptions& defaults);

// The choice of this process's environment, for this build and this
// processor, over default_lane_options().
EngineChoice engine_choice_from_environment();

}  // namespace handodds

#endif  // HANDODDS_BATCH_ENGINE_CHOICE_H_
