/*
 * Compares the report's bytes with literals, so labels, digits, line feeds and the empty lines
 * around them are all pinned. Three tests go from tallies through report_text() to Shift-JIS; the
 * last hands percentages straight to format_report() for UTF-8.
 */
#include "odds/report.h"

#include <gtest/gtest.h>

namespace handodds {
namespace {

TEST(ReportTextTest, SeedOneExampleByteForByte) {
  // The first line counts 360 + 56 + 3 = 419 of 1000 trials.
  const BatchTallies t = tallies_from_counts(1000, {360, 56, 3, 0, 0, 0});
  // Labels and numbers are separate literals because a hex escape takes in every hex digit after
  // it: \xDD followed by 41 would be read as one escape.
  const std::string expected =
      "\n"
      "\x91\xB6\x8D\xDD"
      "41.900000%\n"
      "\x88\xEA\x96\x87"
      "36.000000%\n"
      "\x83\x6A\x96\x87"
      "5.600000%\n"
      "\x8E\x4F\x96\x87"
      "0.300000%\n"
      "\x8E\x6C\x96\x87"
      "0.000000%\n"
      "\x8C\xDC\x96\x87"
      "0.000000%\n"
      "\x98\x5A\x96\x87"
      "0.000000%\n"
      "\n";
  EXPECT_EQ(report_text(t), expected);
}

TEST(ReportTextTest, NegativeTrialCountShowsNegativeZeros) {
  BatchTallies t;
  t.trial_count = -5;
  const std::string bytes = report_text(t);
  // The 16 bytes are a line feed, four label bytes, nine for the number, the percent sign and a
  // line feed. The minus is no hex digit, so the literal needs no split.
  EXPECT_EQ(bytes.substr(0, 16), "\n\x91\xB6\x8D\xDD-0.000000%\n");
  size_t lines = 0;
  for (size_t at = bytes.find("-0.000000%"); at != std::string::npos;
       at = bytes.find("-0.000000%", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 7u);
}

TEST(ReportTextTest, LinesAreRoundedOneByOne) {
  // Three printed thirds add up to 99.999999, yet the first line shows 100.000000, as it comes
  // from its own count, 3 of 3.
  const BatchTallies t = tallies_from_counts(3, {1, 1, 1, 0, 0, 0});
  const std::string bytes = report_text(t);
  // Searching with the label ties each number to its line, since 33.333333% occurs three times.
  EXPECT_NE(bytes.find("\x91\xB6\x8D\xDD"
                       "100.000000%"),
            std::string::npos);
  EXPECT_NE(bytes.find("\x88\xEA\x96\x87"
                       "33.333333%"),
            std::string::npos);
  EXPECT_NE(bytes.find("\x83\x6A\x96\x87"
                       "33.333333%"),
            std::string::npos);
  EXPECT_NE(bytes.find("\x8E\x4F\x96\x87"
                       "33.333333%"),
            std::string::npos);
}

TEST(FormatReportTest, Utf8LabelsWithPlainLineFeeds) {
  // These figures are no possible odds; formatting takes each as it is, and the 100 at the end
  // shows that order is kept.
  const std::string text =
      format_report({50, 25, 12.5, 0, 0, 0, 100}, LabelEncoding::kUtf8);
  EXPECT_EQ(text,
            "\n"
            "\xE5\xAD\x98\xE5\x9C\xA8"
            "50.000000%\n"
            "\xE4\xB8\x80\xE6\x9E\x9A"
            "25.000000%\n"
            "\xE3\x83\x8B\xE6\x9E\x9A"
            "12.500000%\n"
            "\xE4\xB8\x89\xE6\x9E\x9A"
            "0.000000%\n"
            "\xE5\x9B\x9B\xE6\x9E\x9A"
            "0.000000%\n"
            "\xE4\xBA\x94\xE6\x9E\x9A"
            "0.000000%\n"
            "\xE5\x85\xAD\xE6\x9E\x9A"
            "100.000000%\n"
            "\n");
}

}  // namespace
}  // namespace handodds
