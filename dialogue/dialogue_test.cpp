/*
 * Plays whole dialogues from a string of typed answers and compares every byte written with a
 * transcript put together from the prompts, notices and reports. converse runs the dialogue with a
 * fixed clock and a batch hook that counts its calls; pass builds the text one completed pass
 * should leave, working out the report from a batch of its own with the same seed. The counter is
 * shared by the whole file and converse does not reset it, so a test that reads it sets it to 0
 * first.
 */
#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/texts.h"
#include "odds/report.h"

namespace handodds {
namespace {

// The dialogue seeds anew in each pass, so with this clock a report depends on the pass's answers
// alone, and a second pass with the same answers prints the same figures.
uint32_t seed_one() { return 1; }

int32_t batches_run = 0;
// Hands on to the real batch unchanged, so the figures still match those report works out.
BatchTallies counting_batch(int32_t n, int32_t k, int32_t t, RandomSource& r) {
  ++batches_run;
  return run_batch(n, k, t, r);
}

// Runs the whole dialogue over `input` with the clock fixed at second 1,
// writing to a device that holds `capacity` bytes.
std::string converse(std::string_view input, int* status = nullptr,
                     size_t capacity = SIZE_MAX) {
  // The output writes through a pointer to this string, so the string is declared outside the
  // block and outlives it.
  std::string bytes;
  {
    ConsoleOutput out(&bytes, capacity);
    ConsoleInput in(input);
    RandomSource rng;
    DialogueHooks hooks;
    hooks.clock = seed_one;
    hooks.batch = counting_batch;
    const int s = run_dialogue(in, out, rng, hooks);
    if (status != nullptr) *status = s;
  }
  return bytes;
}

// Output texts with line feeds as they reach the console.
std::string crlf(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

// Seeds with 1 as seed_one does; another seed here would put the expected figures out of step with
// the dialogue's.
std::string report(int32_t n, int32_t k, int32_t t) {
  RandomSource rng;
  rng.seed(1);
  const BatchTallies tallies = run_batch(n, k, t, rng);
  return crlf(
      format_report(report_percentages(tallies), LabelEncoding::kShiftJis));
}

// Prompts and the repeat question are compared as they stand, the notices after crlf; a prompt
// that gains a line feed needs crlf too.
const std::string kDeck = texts::kDeckSizePrompt;
const std::string kTarget = texts::kTargetCountPrompt;
const std::string kTrials = texts::kTrialCountPrompt;
const std::string kWait = crlf(texts::kWaitNotice);
const std::string kRepeat = texts::kRepeatQuestion;
const std::string kNotANumber = crlf(texts::kNotANumberNotice);
const std::string kDeckRange = crlf(texts::kDeckSizeNotice);
const std::string kTrialZero = crlf(texts::kTrialCountNotice);
// The caller gives the lowest count allowed as a plain number, so the limit in the notice is
// checked against the test's own figure.
std::string target_range(int lo) {
  return crlf(std::string(texts::kTargetCountNoticeBefore) +
              std::to_string(lo) + texts::kTargetCountNoticeAfter);
}

// A whole pass that ran with the given answers.
std::string pass(int32_t n, int32_t k, int32_t t) {
  return kDeck + kTarget + kTrials + kWait + report(n, k, t) + kRepeat;
}

TEST(PrintReportTest, WritesTheReportWithLineBreaks) {
  // 360 + 56 + 3 = 419 of 1000 trials, the 41.900000% expected below.
  const BatchTallies t = tallies_from_counts(1000, {360, 56, 3, 0, 0, 0});
  std::string bytes;
  {
    ConsoleOutput out(&bytes);
    print_report(t, out);
  }
  // The literal is split because a hex escape takes in all hex digits that follow: the 4 and 1
  // would become part of \xDD. The 18 bytes are two line breaks of 2, a label of 4 and a figure of
  // 10.
  EXPECT_EQ(bytes.substr(0, 18),
            "\r\n\x91\xB6\x8D\xDD"
            "41.900000%\r\n");
  EXPECT_EQ(bytes, crlf(report_text(t)));
}

TEST(DialogueTest, OnePassEndsWithStatusZero) {
  int status = -1;
  EXPECT_EQ(converse("40\n3\n1000\n1\n", &status), pass(40, 3, 1000));
  EXPECT_EQ(status, 0);
}

TEST(DialogueTest, RepeatAnswersBelowOneRunAgain) {
  // 0 and -3 both ask for another pass and 2 ends the run; the line below shows that 100 ends it
  // as well as 1 does.
  EXPECT_EQ(converse("40 3 1000 0 40 3 1000 -3 9 0 50 2"),
            pass(40, 3, 1000) + pass(40, 3, 1000) + pass(9, 0, 50));
  EXPECT_EQ(converse("40 3 10 100"), pass(40, 3, 10));
}

TEST(DialogueTest, AnswersAreReadAsThePlayerMeansThem) {
  const std::string one_pass = pass(12, 0, 7);
  for (const char* input : {"12 0 7 1", "\n\n  12\t\n 0 \n\n7\n1\n",
                            "12\r\n0\r\n7\r\n1\r\n", "+12 -0 007 1",
                            "12 0 7 1\x1A"
                            "garbage"}) {
    EXPECT_EQ(converse(input), one_pass) << input;
  }
}

TEST(DialogueTest, EndOfInputEndsWithoutAnotherBatch) {
  struct Case {
    const char* input;
    std::string output;
    int batches;
  };
  // An answer that the input's end cuts off right after its digits still counts, so "40" goes on
  // to the next prompt. A sign cut off there does not: the repeat answer starts out kept as 0, and
  // taking the sign for it would show another deck prompt. The byte \x1A ends the input even with
  // answers after it.
  const Case cases[] = {
      {"", kDeck, 0},
      {"40", kDeck + kTarget, 0},
      {"40 3", kDeck + kTarget + kTrials, 0},
      {"40 3 1000", pass(40, 3, 1000), 1},
      {"40 3 1000 0", pass(40, 3, 1000) + kDeck, 1},
      {"40 3 1000 -", pass(40, 3, 1000), 1},
      {"40 3 1000 0 40\x1A 3 1000 1", pass(40, 3, 1000) + kDeck + kTarget, 1},
  };
  for (const Case& c : cases) {
    batches_run = 0;
    int status = -1;
    EXPECT_EQ(converse(c.input, &status), c.output) << c.input;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(batches_run, c.batches) << c.input;
  }
}

TEST(DialogueTest, RefusedAnswersAreAskedAgain) {
  struct Case {
    const char* what;
    const char* input;
    std::string output;
  };
  // A refusal drops the rest of its line, so later answers on that line are lost and the case
  // gives them again on the next. In "40abc" the 40 is accepted and the tail is refused by the
  // following question. A number too big for int32 gets the range notice, not the one for text
  // that is no number.
  const Case cases[] = {
      {"a letter", "abc 5\n40 3 1000 1",
       kDeck + kNotANumber + pass(40, 3, 1000)},
      {"a number's tail", "40abc\n3 1000 1",
       kDeck + kTarget + kNotANumber + kTarget + kTrials + kWait +
           report(40, 3, 1000) + kRepeat},
      {"full-width digits", "\x82\x50\x82\x4F\n40 3 1000 1",
       kDeck + kNotANumber + pass(40, 3, 1000)},
      {"a sign before a letter", "-x\n40 3 1000 1",
       kDeck + kNotANumber + pass(40, 3, 1000)},
      {"a lone sign with nothing kept", "- 5\n40 3 1000 1",
       kDeck + kNotANumber + pass(40, 3, 1000)},
      {"deck too small", "5 3 1000\n40 3 1000 1",
       kDeck + kDeckRange + pass(40, 3, 1000)},
      {"deck too large", "201\n40 3 1000 1",
       kDeck + kDeckRange + pass(40, 3, 1000)},
      {"deck beyond int32", "99999999999\n40 3 1000 1",
       kDeck + kDeckRange + pass(40, 3, 1000)},
      {"negative target count", "40 -1\n3 1000 1",
       kDeck + kTarget + target_range(0) + kTarget + kTrials + kWait +
           report(40, 3, 1000) + kRepeat},
      {"target count too large", "40 200\n3 1000 1",
       kDeck + kTarget + target_range(0) + kTarget + kTrials + kWait +
           report(40, 3, 1000) + kRepeat},
      {"small deck, too few targets", "7 1\n2 1000 1",
       kDeck + kTarget + target_range(2) + kTarget + kTrials + kWait +
           report(7, 2, 1000) + kRepeat},
      {"trial count zero", "40 3 0\n1000 1",
       kDeck + kTarget + kTrials + kTrialZero + kTrials + kWait +
           report(40, 3, 1000) + kRepeat},
      {"repeat answer not a number", "40 3 1000 x\n1",
       pass(40, 3, 1000) + kNotANumber + kRepeat},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converse(c.input), c.output) << c.what;
  }
}

TEST(DialogueTest, LoneSignKeepsTheLastPassValue) {
  // "-" keeps the deck size; "- 5" keeps it and answers 5 next.
  EXPECT_EQ(converse("40 3 1000 0 - 3 1000 0 - 5 1000 1"),
            pass(40, 3, 1000) + pass(40, 3, 1000) + pass(40, 5, 1000));
}

TEST(DialogueTest, KeptValueIsCheckedAgainstTheNewDeck) {
  // The kept target count 0 is too few for a deck of 6.
  EXPECT_EQ(converse("40 0 100 0 6 -\n1 100 1"),
            pass(40, 0, 100) + kDeck + kTarget + target_range(1) + kTarget +
                kTrials + kWait + report(6, 1, 100) + kRepeat);
}

// Only a trial count of 0 is refused, so -5 goes through to the batch and the zero result is
// printed with a minus sign.
TEST(DialogueTest, NegativeTrialCountRunsNoTrial) {
  const std::string out = converse("40 3 -5 1");
  EXPECT_EQ(out, pass(40, 3, -5));
  EXPECT_NE(out.find("\x91\xB6\x8D\xDD-0.000000%"), std::string::npos);
}

// A reader that has gone away, or a full disk: the bytes that were written
// are the bytes of a working run, cut at a block, and once the write of a
// block has failed no further batch is dealt. A batch runs only when the
// wait notice before it did not fill the block that failed.
TEST(DialogueTest, LostOutputStopsTheDialogue) {
  std::string input;
  for (int i = 0; i < 20; ++i) input += "40 3 1000 0\n";
  const std::string whole = converse(input);
  const size_t block = ConsoleOutput::kBlockSize;
  // The first two capacities lose the first block, the third loses the second block, and the last
  // loses the fourth.
  for (const size_t capacity : {size_t{0}, block - 1, block, 3 * block + 7}) {
    // The end of the first block that does not fit: with room for 3 blocks and 7 bytes, it is 4
    // blocks.
    const size_t failing_end = (capacity / block + 1) * block;
    int batches = 0;
    for (size_t at = whole.find(kWait); at != std::string::npos;
         at = whole.find(kWait, at + 1)) {
      // The comparison is strict because a notice that ends exactly at the block's end fills it,
      // so the write fails before the batch.
      if (at + kWait.size() < failing_end) ++batches;
    }
    batches_run = 0;
    int status = -1;
    const std::string written = converse(input, &status, capacity);
    EXPECT_EQ(status, kExitOutputLost) << capacity;
    // A block that fits only in part leaves nothing behind: the 7 spare bytes stay unused.
    EXPECT_EQ(written, whole.substr(0, capacity / block * block)) << capacity;
    EXPECT_EQ(batches_run, batches) << capacity;
    // Makes sure the output is long enough to fail before the twenty passes are through.
    EXPECT_LT(batches, 20) << capacity;
  }
  // Room for all of it: every pass runs and the status is 0.
  batches_run = 0;
  int status = -1;
  EXPECT_EQ(converse(input, &status, whole.size()), whole);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(batches_run, 20);
}

TEST(DialogueTest, EndlessGarbageNeverRunsABatch) {
  batches_run = 0;
  std::string input;
  // The first `?` is refused and the sign goes with the rest of its line, so the deck size is
  // never set.
  for (int i = 0; i < 1000; ++i) input += "?? -\n";
  converse(input);
  EXPECT_EQ(batches_run, 0);
}

}  // namespace
}  // namespace handodds
