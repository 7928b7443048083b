#include "console/shift_jis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/texts.h"

namespace handodds {
namespace {

// Feeds the pieces to one splitter and returns what came out of each call.
std::vector<std::string> split_all(const std::vector<std::string>& pieces) {
  ShiftJisSplitter splitter;
  std::vector<std::string> outs;
  for (const std::string& piece : pieces) {
    std::string out;
    splitter.split(piece, out);
    outs.push_back(out);
  }
  return outs;
}

TEST(ShiftJisSplitterTest, Table) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> outs;
  };
  const Case cases[] = {
      {"single bytes pass at once", {"ab\r\n", "%"}, {"ab\r\n", "%"}},
      {"a whole double-byte character", {"\x83\x66"}, {"\x83\x66"}},
      {"a lead byte waits for its trail",
       {"x\x83", "\x66y"},
       {"x", "\x83\x66y"}},
      {"a piece of the trail byte alone",
       {"\x96", "\x87", "z"},
       {"", "\x96\x87", "z"}},
      {"a trail byte in the lead range ends a character",
       {"\x83\x83", "\x83", "\x8B"},
       {"\x83\x83", "", "\x83\x8B"}},
      {"a digit as a trail byte", {"\x81", "\x41"}, {"", "\x81\x41"}},
      {"the second lead range",
       {"\xE0\x40\xFC", "\x40"},
       {"\xE0\x40", "\xFC\x40"}},
      {"half-width katakana and the bytes around the lead ranges are single",
       {"\x80\xA0\xB1\xDF\xFD\xFE\xFF"},
       {"\x80\xA0\xB1\xDF\xFD\xFE\xFF"}},
      {"an empty piece keeps what is held",
       {"\x82", "", "\xCC"},
       {"", "", "\x82\xCC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(split_all(c.pieces), c.outs);
  }
}

// Shift-JIS (code page 932) to UTF-16 with the C library's converter, as
// MultiByteToWideChar converts for a Windows console; false when the bytes
// are not whole characters.
bool to_utf16(const std::string& bytes, std::u16string& wide) {
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = bytes;
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in_at = in.data();
  char* out_at = out.data();
  size_t in_left = in.size();
  size_t out_left = out.size();
  const bool ok = iconv(cd, &in_at, &in_left, &out_at, &out_left) !=
                      static_cast<size_t>(-1) &&
                  in_left == 0;
  iconv_close(cd);
  const size_t n = (out.size() - out_left) / 2;
  wide.clear();
  for (size_t i = 0; i < n; ++i) {
    wide +=
        static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                              static_cast<unsigned char>(out[2 * i + 1]) << 8);
  }
  return ok;
}

uint32_t seed_one() { return 1; }

// Everything the dialogue can write: prompts, notices, the wait notice and
// the report, as it reaches the console.
std::string dialogue_bytes() {
  std::string bytes;
  {
    ConsoleOutput out(&bytes);
    ConsoleInput in("x\n5\n40\n2\n0\n1000\n0 8 1\n3 -5 0 40 3 10 1");
    RandomSource rng;
    DialogueHooks hooks;
    hooks.clock = seed_one;
    run_dialogue(in, out, rng, hooks);
  }
  return bytes;
}

TEST(ShiftJisSplitterTest, TheProgramsTextsReadAsTheExpectedCharacters) {
  std::u16string wide;
  ASSERT_TRUE(to_utf16(texts::kDeckSizePrompt, wide));
  EXPECT_EQ(wide, u"\u30C7\u30C3\u30AD\u679A\u6570(<=200):");
  ASSERT_TRUE(to_utf16(texts::kRepeatQuestion, wide));
  EXPECT_EQ(wide,
            u"\u3082\u3046\u4E00\u56DE\u2192\u0030\u3001\u3084\u3089\u306A"
            u"\u3044\u2192\u0031:");
}

// Cut anywhere, the pieces the splitter gives convert one by one to the
// characters of the whole text; cut pieces without it do not.
TEST(ShiftJisSplitterTest, PiecesConvertOnTheirOwnWhereverTheTextIsCut) {
  const std::string text = dialogue_bytes();
  std::u16string whole;
  ASSERT_TRUE(to_utf16(text, whole));
  ASSERT_GT(text.size(), 512u);
  int naive_failures = 0;
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    // Three pieces: a cut anywhere and one a 512-byte block further on.
    const size_t second = std::min(text.size(), cut + 512);
    const std::vector<std::string> pieces = {text.substr(0, cut),
                                             text.substr(cut, second - cut),
                                             text.substr(second)};
    std::u16string shown;
    for (const std::string& out : split_all(pieces)) {
      std::u16string part;
      ASSERT_TRUE(to_utf16(out, part)) << "cut at " << cut;
      shown += part;
    }
    ASSERT_EQ(shown, whole) << "cut at " << cut;
    std::u16string part;
    if (!to_utf16(pieces[0], part)) ++naive_failures;
  }
  // The fixture does cut characters in two where the splitter is left out.
  EXPECT_GT(naive_failures, 100);
}

}  // namespace
}  // namespace handodds
