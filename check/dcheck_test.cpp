#include "check/dcheck.h"

#include <gtest/gtest.h>

#include "lanes/lane_store.h"
#include "odds/exact_odds.h"

namespace handodds {
namespace {

TEST(DcheckTest, AHeldConditionPassesAndIsEvaluatedOnlyWhenOn) {
  int evaluated = 0;
  HANDODDS_DCHECK(++evaluated == 1);
  EXPECT_EQ(evaluated, HANDODDS_DCHECKS_ON ? 1 : 0);
}

// Death tests need a process to fork, which WebAssembly builds lack.
#if GTEST_HAS_DEATH_TEST
TEST(DcheckDeathTest, ABrokenConditionAbortsSayingWhichWhenOn) {
  if (!HANDODDS_DCHECKS_ON) GTEST_SKIP() << "checks are off in this build";
  const int count = -1;
  EXPECT_DEATH(HANDODDS_DCHECK(count >= 0),
               "dcheck_test.cpp:[0-9]+: HANDODDS_DCHECK failed: count >= 0");
}

// The checks are wired into the libraries themselves: a lane outside the
// store's columns and a deck outside the rule's limits are caught at the
// call, not read past.
TEST(DcheckDeathTest, TheLibrariesCheckTheirContractsWhenOn) {
  if (!HANDODDS_DCHECKS_ON) GTEST_SKIP() << "checks are off in this build";
  const LaneStore store(4, 1);
  EXPECT_DEATH(store.hand(4), "lane >= 0 && lane < count_");
  EXPECT_DEATH(store.counts(-1), "lane >= 0 && lane < count_");
  EXPECT_DEATH(exact_odds(0, 3), "batch_parameters_valid");
  EXPECT_DEATH(exact_percentage(1, 0), "denominator > 0");
}

#endif  // GTEST_HAS_DEATH_TEST

}  // namespace
}  // namespace handodds
