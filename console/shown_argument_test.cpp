/*
 * Checks shown_argument against exact expected texts: plain words, control bytes, reordering
 * marks, malformed UTF-8, and arguments at and past the length limit.
 */
#include "console/shown_argument.h"

#include <gtest/gtest.h>

#include <string>

namespace handodds {
namespace {

TEST(ShownArgumentTest, ShowsWhatATerminalWouldActOnAsEscapes) {
  const std::string forty(kLongestShownArgument, 'a');
  struct Case {
    std::string arg;
    std::string shown;
  } const cases[] = {
      {"", ""},
      {"--chart", "--chart"},
      {"ルモテ>=1", "ルモテ>=1"},
      {"C:\\decks\\my deck.txt", "C:\\decks\\my deck.txt"},
      {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7F", "del\\x7F"},
      {"c1\xC2\x9B"
       "31m",
       "c1\\u{009B}31m"},
      {"abc\xE2\x80\xAE"
       "fdp.exe",
       "abc\\u{202E}fdp.exe"},
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u{2066}x\\u{2069}"},
      {"bad\xFF\xC0\xAF", "bad\\xFF\\xC0\\xAF"},
      {"cut\xE3\x83", "cut\\xE3\\x83"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {forty, forty},
      {forty + "b", forty + "..."},
      {std::string(131072, 'x'),
       std::string(kLongestShownArgument, 'x') + "..."},
      {std::string(kLongestShownArgument, '\x1B'),
       [] {
         // Forty escapes make 160 bytes, yet no dots follow, because the limit counts characters
         // read and not bytes written.
         std::string s;
         for (size_t i = 0; i < kLongestShownArgument; ++i) s += "\\x1B";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_argument(c.arg), c.shown) << c.arg;
  }
}

TEST(ShownArgumentTest, CountsCharactersNotBytes) {
  // Each kana takes three bytes in UTF-8, so 40 of them make 120 bytes and still appear whole;
  // only the 41st character brings the dots.
  std::string kana;
  for (size_t i = 0; i < kLongestShownArgument; ++i) kana += "ル";
  EXPECT_EQ(shown_argument(kana), kana);
  EXPECT_EQ(shown_argument(kana + "モ"), kana + "...");
}

}  // namespace
}  // namespace handodds
