/*
 * Checks how requested units and thread counts are accepted or refused, and the wording of the
 * notices. Most tests call choose_engine with a made-up list of units and fixed defaults, so their
 * results do not depend on the machine or its environment. The last test uses the real build and
 * processor instead, and takes what it expects from the support flags it collects.
 */
#include "batch/engine_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace handodds {
namespace {

// A build with every x86 unit on a processor without AVX-512's BW and VBMI2.
const std::vector<BuiltUnit> kUnits = {{VectorUnit::kAvx512, false},
                                       {VectorUnit::kAvx512f, true},
                                       {VectorUnit::kAvx2, true},
                                       {VectorUnit::kPlain, true}};

// Both values differ from what most cases ask for, so a choice that was taken can be told from a
// fallback. The unit is the best one that kUnits marks as runnable.
LaneEngineOptions defaults() {
  LaneEngineOptions o;
  o.vector = VectorUnit::kAvx512f;
  o.threads = 2;
  return o;
}

// Runs a table of value pairs through choose_engine and checks the options, the flags and the
// notices of each. The cases cover unset and empty values, names in mixed case, a unit the
// processor lacks, names that are nearly right, and thread counts at and past both ends of the
// range.
TEST(EngineChoiceTest, ChoosesOrIgnoresWithOneLine) {
  // These strings must outlive the table, which keeps only the pointers their c_str() gives.
  const std::string kMost = std::to_string(kMostThreads);
  const std::string kOneTooMany = std::to_string(kMostThreads + 1);
  // `unit` and `threads_used` are the options expected afterwards, so for a refused value they
  // hold the defaults: asking for "avx512" expects kAvx512f.
  struct Case {
    const char* vector;
    const char* threads;
    VectorUnit unit;
    int threads_used;
    std::vector<std::string> notices;
  };
  // Refused thread counts fail for different reasons: "1000" has too many digits, "01" starts with
  // a zero, and "+3" and "3 " hold a character that is no digit. "avx" and "avx22" show that a
  // name must match in full, neither shorter nor longer.
  const Case cases[] = {
      {nullptr, nullptr, VectorUnit::kAvx512f, 2, {}},
      {"", "", VectorUnit::kAvx512f, 2, {}},
      {"plain", nullptr, VectorUnit::kPlain, 2, {}},
      {"avx2", "1", VectorUnit::kAvx2, 1, {}},
      {"AVX512F", "2", VectorUnit::kAvx512f, 2, {}},
      {"Plain", "1", VectorUnit::kPlain, 1, {}},
      {"avx512",
       nullptr,
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_VECTOR=\"avx512\" ignored: this processor cannot run "
        "avx512; using avx512f"}},
      {"neon",
       "1",
       VectorUnit::kAvx512f,
       1,
       {"HANDODDS_VECTOR=\"neon\" ignored: this build's vector units are "
        "avx512, avx512f, avx2, plain; using avx512f"}},
      {"avx2 ",
       nullptr,
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_VECTOR=\"avx2 \""}},
      {"avx", nullptr, VectorUnit::kAvx512f, 2, {"HANDODDS_VECTOR=\"avx\""}},
      {"avx22",
       nullptr,
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_VECTOR=\"avx22\""}},
      {nullptr, "3", VectorUnit::kAvx512f, 3, {}},
      {nullptr, kMost.c_str(), VectorUnit::kAvx512f, kMostThreads, {}},
      {nullptr,
       kOneTooMany.c_str(),
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_THREADS=\"" + kOneTooMany +
        "\" ignored: the threads are 1 to " + kMost + "; using 2"}},
      {nullptr, "1000", VectorUnit::kAvx512f, 2, {"HANDODDS_THREADS=\"1000\""}},
      {nullptr,
       "99999999999999999999",
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_THREADS=\"99999999999999999999\""}},
      {nullptr, "+3", VectorUnit::kAvx512f, 2, {"HANDODDS_THREADS=\"+3\""}},
      {nullptr, "3 ", VectorUnit::kAvx512f, 2, {"HANDODDS_THREADS=\"3 \""}},
      {"avx2", "0", VectorUnit::kAvx2, 2, {"HANDODDS_THREADS=\"0\""}},
      {nullptr, "01", VectorUnit::kAvx512f, 2, {"HANDODDS_THREADS=\"01\""}},
      {nullptr, " 1", VectorUnit::kAvx512f, 2, {"HANDODDS_THREADS=\" 1\""}},
      {nullptr, "two", VectorUnit::kAvx512f, 2, {"HANDODDS_THREADS=\"two\""}},
      // Both ignored: a line for each.
      {"sse9",
       "-1",
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_VECTOR=\"sse9\"", "HANDODDS_THREADS=\"-1\""}},
      // No byte that could steer a terminal reaches the line as it is.
      {"\x1b[2J\a\"\\",
       nullptr,
       VectorUnit::kAvx512f,
       2,
       {"HANDODDS_VECTOR=\"\\x1B[2J\\x07\\x22\\x5C\" ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.vector ? c.vector : "(unset)") << " / "
                 << (c.threads ? c.threads : "(unset)"));
    const EngineChoice got =
        choose_engine(c.vector, c.threads, kUnits, defaults());
    EXPECT_EQ(got.options.vector, c.unit);
    EXPECT_EQ(got.options.threads, c.threads_used);
    // A value given and not refused is taken.
    auto refused = [&](const std::string& variable) {
      // Works out from the expected notices whether a variable was refused, so the table needs no
      // columns for the flags. For "avx2" with "0" the only notice starts with HANDODDS_THREADS,
      // so the unit must count as chosen and the threads must not.
      for (const std::string& n : c.notices) {
        if (n.compare(0, variable.size(), variable) == 0) return true;
      }
      return false;
    };
    EXPECT_EQ(got.vector_chosen,
              c.vector && c.vector[0] && !refused(kVectorVariable));
    EXPECT_EQ(got.threads_chosen,
              c.threads && c.threads[0] && !refused(kThreadsVariable));
    // Stops the test on a mismatch, since the loop below indexes both lists by the same number.
    ASSERT_EQ(got.notices.size(), c.notices.size());
    for (size_t i = 0; i < c.notices.size(); ++i) {
      // A case gives the whole line, or how it starts.
      EXPECT_EQ(got.notices[i].substr(0, c.notices[i].size()), c.notices[i]);
      // These two hold for the whole notice, even where the case gives only its beginning: it
      // stays on one line and says what is used instead.
      EXPECT_EQ(got.notices[i].find('\n'), std::string::npos);
      EXPECT_NE(got.notices[i].find("; using "), std::string::npos);
    }
  }
}

// A long value is cut short on the line; the rest of the options are the
// defaults' whatever is chosen.
TEST(EngineChoiceTest, LongValuesCutAndOtherOptionsKept) {
  LaneEngineOptions d = defaults();
  // Values set here only to be found again below: choose_engine must copy all of the defaults
  // before it changes the unit or the threads.
  d.first_trials = 77;
  d.hand_layout = 3;
  const std::string long_value(5000, 'x');
  const EngineChoice got = choose_engine(long_value.c_str(), "1", kUnits, d);
  ASSERT_EQ(got.notices.size(), 1u);
  // A loose bound: with forty bytes shown, this notice comes to 144 characters, where the uncut
  // value alone would take 5000.
  EXPECT_LT(got.notices[0].size(), 200u);
  // The ellipsis stands inside the closing quote.
  EXPECT_NE(got.notices[0].find("xxx...\" ignored"), std::string::npos);
  EXPECT_EQ(got.options.first_trials, 77);
  EXPECT_EQ(got.options.hand_layout, 3);
  EXPECT_EQ(got.options.threads, 1);
}

// A value is shown whole up to the longest shown length, forty bytes, and
// cut there with an ellipsis when longer.
TEST(EngineChoiceTest, ValuesShownWholeUpToFortyBytes) {
  const std::string x40(40, 'x');
  // Lengths on both sides of the limit: 40 must come out without an ellipsis, and 41 is the first
  // to get one.
  const struct {
    size_t length;
    std::string shown;
  } cases[] = {
      {39, "\"" + std::string(39, 'x') + "\""},
      {40, "\"" + x40 + "\""},
      {41, "\"" + x40 + "...\""},
      {5000, "\"" + x40 + "...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // A run of x names no unit in kUnits, so every length is refused and quoted in a notice.
    const std::string value(c.length, 'x');
    const EngineChoice got =
        choose_engine(value.c_str(), nullptr, kUnits, defaults());
    ASSERT_EQ(got.notices.size(), 1u);
    EXPECT_EQ(got.notices[0],
              "HANDODDS_VECTOR=" + c.shown +
                  " ignored: this build's vector units are "
                  "avx512, avx512f, avx2, plain; using avx512f");
  }
}

// In this build, every unit the processor runs is chosen by its own name,
// and a unit of the build the processor cannot run is refused.
TEST(EngineChoiceTest, EveryUnitOfThisBuildByName) {
  // Gathers the same list that engine_choice_from_environment builds for the program.
  std::vector<BuiltUnit> units;
  for (VectorUnit u : built_vector_units()) {
    units.push_back({u, vector_unit_supported(u)});
  }
  // Must stop the test when it fails, because back() on an empty vector is undefined.
  ASSERT_FALSE(units.empty());
  // The plain unit comes last because the list runs from best to worst.
  EXPECT_EQ(units.back().unit, VectorUnit::kPlain);
  for (const BuiltUnit& u : units) {
    SCOPED_TRACE(vector_unit_name(u.unit));
    const EngineChoice got = choose_engine(vector_unit_name(u.unit), nullptr,
                                           units, default_lane_options());
    // No threads are given, so a notice can only be about the unit: there is one exactly when the
    // processor cannot run it.
    EXPECT_EQ(got.notices.empty(), u.runs);
    // A refused unit must leave the default unit in place, not the one that was asked for.
    EXPECT_EQ(got.options.vector,
              u.runs ? u.unit : default_lane_options().vector);
  }
}

}  // namespace
}  // namespace handodds
