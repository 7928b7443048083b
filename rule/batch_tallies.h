#ifndef HANDODDS_RULE_BATCH_TALLIES_H_
#define HANDODDS_RULE_BATCH_TALLIES_H_

#include <array>
#include <cstdint>

#include "rule/rule.h"

namespace handodds {

// The result of one batch. `exactly[n - 1]` counts the trials that dealt
// exactly n target cards; `at_least_one` always equals their sum.
struct BatchTallies {
  int32_t trial_count = 0;
  int32_t at_least_one = 0;
  std::array<int32_t, kMaxTargetsDealt> exactly{};
};

inline bool operator==(const BatchTallies& a, const BatchTallies& b) {
  return a.trial_count == b.trial_count && a.at_least_one == b.at_least_one &&
         a.exactly == b.exactly;
}

}  // namespace handodds

#endif  // HANDODDS_RULE_BATCH_TALLIES_H_
