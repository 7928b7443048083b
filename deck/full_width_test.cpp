#include "deck/full_width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/deck_description.h"

namespace handodds {
namespace {

// The character U+`code` in UTF-8.
std::string utf8(char32_t code) {
  std::string s;
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else if (code < 0x800) {
    s += static_cast<char>(0xC0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    s += static_cast<char>(0xE0 | (code >> 12));
    s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (code >> 18));
    s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (code & 0x3F));
  }
  return s;
}

TEST(FullWidthTest, EveryFullWidthAsciiFormBecomesItsCharacter) {
  for (char32_t c = 0x21; c <= 0x7E; ++c) {
    EXPECT_EQ(fold_full_width(utf8(0xFEE0 + c)), std::string(1, char(c)))
        << "U+" << std::hex << static_cast<uint32_t>(0xFEE0 + c);
  }
}

TEST(FullWidthTest, TheSpaceAndTheSignsAsTheInputMethodTypesThem) {
  struct Case {
    std::string typed, read;
  };
  const Case cases[] = {
      {"\xE3\x80\x80", " "},            // U+3000
      {"a\xE2\x89\xA5z", "a>=z"},       // ≥
      {"a\xE2\x89\xA7z", "a>=z"},       // ≧
      {"a\xE2\x89\xA4z", "a<=z"},       // ≤
      {"a\xE2\x89\xA6z", "a<=z"},       // ≦
      {"\xEF\xBC\x83 note", "# note"},  // ＃
      // ａ＞＝１
      {"\xEF\xBD\x81\xEF\xBC\x9E\xEF\xBC\x9D\xEF\xBC\x91", "a>=1"},
      // ｄｅｃｋ　４０
      {"\xEF\xBD\x84\xEF\xBD\x85\xEF\xBD\x83\xEF\xBD\x8B\xE3\x80\x80\xEF\xBC"
       "\x94\xEF\xBC\x90",
       "deck 40"},
  };
  for (const Case& c : cases) EXPECT_EQ(fold_full_width(c.typed), c.read);
}

TEST(FullWidthTest, EverythingElseIsKeptByteForByte) {
  // Neighbours of the folded characters, other scripts, the other
  // full-width and half-width forms, and line ends.
  for (const char32_t c :
       {char32_t{0xFF00}, char32_t{0xFF5F}, char32_t{0xFF61}, char32_t{0xFFE5},
        char32_t{0x2263}, char32_t{0x2268}, char32_t{0x3001}, char32_t{0x30FC},
        char32_t{0x521D}, char32_t{0x00E9}, char32_t{0x1F600}, char32_t{0x2A7E},
        char32_t{0x0A}, char32_t{0x0D}, char32_t{0x09}, char32_t{0xFEFF}}) {
    const std::string text = "x" + utf8(c) + "y";
    EXPECT_EQ(fold_full_width(text), text)
        << "U+" << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(fold_full_width(""), "");
  const std::string lines = "deck 40\r\n\n\xEF\xBC\x83\nwant a>=1\n";
  EXPECT_EQ(fold_full_width(lines), "deck 40\r\n\n#\nwant a>=1\n");
}

// The reader folds a description before it reads it: typed with the input
// method on, it reads as its ASCII twin; the bound and the check of its
// UTF-8 still see the bytes as given.
TEST(FullWidthTest, TheReaderReadsAFullWidthDescriptionAsItsAsciiTwin) {
  const std::string ascii =
      "deck 40 # cards\nhand 5\ngroup starter 9\ngroup brick 3\n"
      "draw pot 2 2 each\nwant starter>=1 brick<=1\nwant starter=2\n";
  const std::string typed =
      "\xEF\xBD\x84\xEF\xBD\x85\xEF\xBD\x83\xEF\xBD\x8B\xE3\x80\x80"
      "\xEF\xBC\x94\xEF\xBC\x90\xE3\x80\x80\xEF\xBC\x83 cards\n"  // ｄｅｃｋ　４０　＃
      "hand \xEF\xBC\x95\n"                                       // ５
      "group \xEF\xBD\x93tarter 9\n"                              // ｓ
      "group brick\xE3\x80\x80\xEF\xBC\x93\n"                     // 　３
      "draw pot 2 2 \xEF\xBD\x85\xEF\xBD\x81\xEF\xBD\x83\xEF\xBD\x88\n"  // ｅａｃｈ
      "want starter\xE2\x89\xA7\xEF\xBC\x91 brick\xE2\x89\xA6\xEF\xBC\x91\n"  // ≧１ ≦１
      "want starter\xEF\xBC\x9D\xEF\xBC\x92\n";  // ＝２
  const DeckReading want = read_deck_description(ascii);
  const DeckReading got = read_deck_description(typed);
  ASSERT_TRUE(want.ok);
  ASSERT_TRUE(got.ok) << deck_problem_code(got.refusal.problem) << " line "
                      << got.refusal.line;
  const DeckDescription &a = want.description, &b = got.description;
  EXPECT_EQ(b.deck, a.deck);
  EXPECT_EQ(b.hand, a.hand);
  ASSERT_EQ(b.groups.size(), a.groups.size());
  for (size_t i = 0; i < a.groups.size(); ++i) {
    EXPECT_EQ(b.groups[i].name, a.groups[i].name);
    EXPECT_EQ(b.groups[i].copies, a.groups[i].copies);
  }
  ASSERT_EQ(b.draws.size(), 1u);
  EXPECT_EQ(b.draws[0].name, "pot");
  EXPECT_TRUE(b.draws[0].each);
  ASSERT_EQ(b.wants.size(), 2u);
  EXPECT_EQ(b.wants[0].text, "starter>=1 brick<=1");
  EXPECT_EQ(b.wants[1].text, "starter=2");
}

TEST(FullWidthTest, TheReaderChecksTheBytesGivenBeforeItFolds) {
  // 21846 ideographic spaces are 65538 bytes, over the bound, though they
  // fold to fewer than a third of it.
  std::string spaces;
  for (int i = 0; i < 21846; ++i) spaces += "\xE3\x80\x80";
  const DeckReading too_long = read_deck_description(spaces);
  ASSERT_FALSE(too_long.ok);
  EXPECT_EQ(too_long.refusal.problem, DeckProblem::kTooLong);
  // The bad byte's column counts the bytes typed: "group ａ" is 9 bytes.
  const DeckReading bad =
      read_deck_description("deck 40\ngroup \xEF\xBD\x81\xFF 3\nwant a>=1\n");
  ASSERT_FALSE(bad.ok);
  EXPECT_EQ(bad.refusal.problem, DeckProblem::kNotUtf8);
  EXPECT_EQ(bad.refusal.line, 2);
  EXPECT_EQ(bad.refusal.values, std::vector<std::string>{"10"});
  // A refusal after folded lines names its own line, and echoes the word
  // as read.
  const DeckReading echoed =
      read_deck_description("\xEF\xBC\x83 note\ndeck 40\ncards \xEF\xBC\x93\n");
  ASSERT_FALSE(echoed.ok);
  EXPECT_EQ(echoed.refusal.problem, DeckProblem::kUnknownWord);
  EXPECT_EQ(echoed.refusal.line, 3);
  EXPECT_EQ(echoed.refusal.values, std::vector<std::string>{"cards"});
}

}  // namespace
}  // namespace handodds
