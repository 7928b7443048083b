#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace handodds {
namespace {

TEST(ShownTextTest, ShowsWhatATerminalWouldActOnOrHideAsEscapes) {
  const std::string forty(kLongestShownText, 'a');
  struct Case {
    std::string text;
    std::string shown;
  } const cases[] = {
      {"", ""},
      {"--chart", "--chart"},
      {"ルモテ>=1", "ルモテ>=1"},
      {"C:\\decks\\my deck.txt", "C:\\decks\\my deck.txt"},
      {"Ελλάδα café 한국어 ١٢٣", "Ελλάδα café 한국어 ١٢٣"},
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
      // The invisible ones: zero width space, line separator, byte order
      // mark, Arabic letter mark, soft hyphen, word joiner, a tag, the
      // grapheme joiner, the fillers, a variation selector, the Mongolian
      // vowel separator, a musical format mark, a number sign mark, an
      // unassigned code point.
      {"a\u200Bb\u2028c\uFEFFd", "a\\u{200B}b\\u{2028}c\\u{FEFF}d"},
      {"\u061C\u00AD\u2060\U000E0001", "\\u{061C}\\u{00AD}\\u{2060}\\u{E0001}"},
      {"s\u034F\u3164\uFFA0\u115F", "s\\u{034F}\\u{3164}\\u{FFA0}\\u{115F}"},
      {"\u2764\uFE0F\u180E\U0001D173\u0600",
       "\u2764\\u{FE0F}\\u{180E}\\u{1D173}\\u{0600}"},
      {"\xF0\x9F\xAB\xBF", "\\u{1FAFF}"},
      {"bad\xFF\xC0\xAF", "bad\\xFF\\xC0\\xAF"},
      {"cut\xE3\x83", "cut\\xE3\\x83"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {forty, forty},
      {forty + "b", forty + "..."},
      {std::string(131072, 'x'), std::string(kLongestShownText, 'x') + "..."},
      {std::string(kLongestShownText, '\x1B'),
       [] {
         std::string s;
         for (size_t i = 0; i < kLongestShownText; ++i) s += "\\x1B";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_text(c.text), c.shown) << c.text;
  }
}

TEST(ShownTextTest, CountsCharactersNotBytes) {
  std::string kana;
  for (size_t i = 0; i < kLongestShownText; ++i) kana += "ル";
  EXPECT_EQ(shown_text(kana), kana);
  EXPECT_EQ(shown_text(kana + "モ"), kana + "...");
}

}  // namespace
}  // namespace handodds
