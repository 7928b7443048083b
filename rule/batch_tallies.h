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

// The tallies of `trial_count` trials with `exactly` as their counters:
// the one place where `at_least_one` is worked out from them.
inline BatchTallies tallies_from_counts(
    int32_t trial_count, const std::array<int32_t, kMaxTargetsDealt>& exactly) {
  BatchTallies t;
  t.trial_count = trial_count;
  t.exactly = exactly;
  for (const int32_t n : exactly) t.at_least_one += n;
  return t;
}

inline bool operator==(const BatchTallies& a, const BatchTallies& b) {
  return a.trial_count == b.trial_count && a.at_least_one == b.at_least_one &&
         a.exactly == b.exactly;
}

}  // namespace handodds

#endif  // HANDODDS_RULE_BATCH_TALLIES_H_
