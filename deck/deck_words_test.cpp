/*
 * Holds the wording tables to their rules and checks finished messages word for word. The first
 * test walks the whole problem table and compares its keys with the values each row says it
 * carries. The second runs faulty descriptions through read_deck_description and words the
 * refusals, so it also catches a reader that gives its values in another order than the sentences
 * expect. The last builds a refusal by hand to show that a value is not read as a pattern.
 */
#include "deck/deck_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "deck/words_test_support.h"

namespace handodds {
namespace {

TEST(DeckWordsTest, EveryProblemHasItsCodeAndWordsInBothLanguages) {
  // Together with the check in the loop that row i holds problem i, this proves that every problem
  // has exactly one row. A new problem needs its row at the same place as in the enum.
  ASSERT_EQ(kDeckProblemCount, static_cast<size_t>(DeckProblem::kProblemCount));
  std::set<std::string> codes;
  for (size_t i = 0; i < kDeckProblemCount; ++i) {
    const DeckProblemWords& w = kDeckProblemWords[i];
    SCOPED_TRACE(w.code);
    EXPECT_EQ(static_cast<size_t>(w.problem), i);
    // insert reports false for a code already in the set, so two problems sharing a code fail
    // here.
    EXPECT_TRUE(codes.insert(w.code).second);
    const std::string code = w.code;
    EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"),
              std::string::npos);
    EXPECT_STRNE(w.english, "");
    EXPECT_STRNE(w.japanese, "");
    // Every value a sentence names is one the problem carries, and every
    // other key is a limit.
    const std::string values = w.values;
    // The values text is a list parted by commas, so "what the number is, the text, the least, the
    // most" counts as 4 and allows keys 0 to 3. A comma inside one item's wording would raise the
    // count and let a wrong key pass.
    const size_t carried =
        values.empty() ? 0 : 1 + std::count(values.begin(), values.end(), ',');
    for (const std::string& text :
         {std::string(w.english) + w.english_hint,
          std::string(w.japanese) + w.japanese_hint}) {
      std::vector<std::string> keys;
      EXPECT_TRUE(placeholders(text, keys)) << text;
      for (const std::string& key : keys) {
        // Drops the w, so that {w0} and {0} are held to the same bound.
        const std::string digit =
            key.size() == 2 && key[0] == 'w' ? key.substr(1) : key;
        if (key == "name_length" || key == "deck_cards") continue;
        // ASSERT, because the next check reads digit[0] as a number and means nothing for other
        // text.
        ASSERT_TRUE(digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9')
            << text;
        EXPECT_LT(static_cast<size_t>(digit[0] - '0'), carried) << text;
      }
    }
  }
}

TEST(DeckWordsTest, RefusalsAreWordedWithTheirValuesAndWhatTheyCount) {
  // A refusal of each kind of number and count the reader names, worded:
  // none shows a code where its words belong.
  const std::string many_groups = [] {
    std::string t = "deck 200\n";
    // With <= the loop writes one group more than the limit. Each has 0 copies, so the number of
    // groups is what gets refused and not the sum of copies against the deck; the draw cards below
    // do the same.
    for (int i = 0; i <= kDeckMaxGroups; ++i) {
      t += "group g" + std::to_string(i) + " 0\n";
    }
    return t + "want g0>=1\n";
  }();
  const std::string many_kinds = [] {
    std::string t = "deck 200\ngroup a 1\n";
    for (int i = 0; i <= kDeckMaxDrawKinds; ++i) {
      t += "draw d" + std::to_string(i) + " 0 1\n";
    }
    return t + "want a>=1\n";
  }();
  const std::string many_wants = [] {
    std::string t = "deck 9\ngroup a 1\n";
    for (int i = 0; i <= kDeckMaxWants; ++i) t += "want a>=1\n";
    return t;
  }();
  const std::string many_conditions = [] {
    std::string t = "deck 9\ngroup a 1\nwant";
    for (int i = 0; i <= kDeckMaxConditions; ++i) t += " a>=1";
    return t;
  }();
  // Some limits are built from their constants, but others are written out, such as 1 to 20 for
  // the hand, 0 to 200 for a count and 16 for want lines and conditions. Changing one of those
  // means changing the text here too.
  struct Case {
    std::string text;
    std::string english;
    std::string japanese;
  } const cases[] = {
      {"deck x\n", "the deck's cards must be a whole number, not 'x'",
       "デッキ枚数は整数で入れてください(「x」は使えません)。"},
      {"deck 9\nhand 99\n", "the hand's cards must be from 1 to 20, not 99",
       "初手の枚数は1から20までです(99は使えません)。"},
      {"deck 9\ngroup a x\n", "the copies must be a whole number, not 'x'",
       "枚数は整数で入れてください(「x」は使えません)。"},
      {"deck 9\ndraw a 1 x\n",
       "the cards drawn must be a whole number, not 'x'",
       "引く枚数は整数で入れてください(「x」は使えません)。"},
      {"deck 9\ngroup a 1\nwant a>=x\n",
       "malformed condition 'a>=x'; a condition is NAME>=A, NAME<=B or NAME=C "
       "(or NAME@prize>=A and so on) with a name and a whole number",
       "条件「a>=x」が読めません。条件は 名前>=A、名前<=B、名前=C (または "
       "名前@prize>=A など)の形で、数は整数です。"},
      {"deck 9\ngroup a 1\nwant a>=999\n",
       "a condition's count must be from 0 to 200, not 999",
       "条件の枚数は0から200までです(999は使えません)。"},
      {many_groups,
       "too many groups; at most " + std::to_string(kDeckMaxGroups) +
           " are allowed",
       "グループが多すぎます(最大" + std::to_string(kDeckMaxGroups) + ")。"},
      {many_kinds,
       "too many kinds of draw card; at most " +
           std::to_string(kDeckMaxDrawKinds) + " are allowed",
       "ドローカードとサーチカードの種類が多すぎます(最大" +
           std::to_string(kDeckMaxDrawKinds) + ")。"},
      {many_wants, "too many want lines; at most 16 are allowed",
       "欲しい手札の行が多すぎます(最大16)。"},
      {many_conditions,
       "too many conditions on one want or keep line; at most 16 are allowed",
       "1行の条件が多すぎます(最大16)。"},
      {"deck 9\ngroup a\xE2\x80\x8B 1\n",
       "'a\\u{200B}' cannot be a name: a name is 1 to " +
           std::to_string(kDeckMaxNameLength) +
           " letters, digits, _ or -, not digits alone",
       "「a\\u{200B}」は名前に使えません。名前は1〜" +
           std::to_string(kDeckMaxNameLength) +
           "文字の文字・数字・_・-で、数字だけは不可です。"},
      {"group a 1\nwant a>=1\n",
       "the description has no deck line; it needs one, such as 'deck 40' (1 "
       "to 200 cards)",
       "デッキ枚数(deck の行)がありません。「deck 40」のように1行入れてくださ"
       "い(1〜200枚)。"},
  };
  for (const Case& c : cases) {
    // Shortened, as the generated descriptions run to many lines.
    SCOPED_TRACE(c.text.substr(0, 40));
    const DeckReading reading = read_deck_description(c.text);
    // Stops here if the text was accepted, since there would be no refusal to word.
    ASSERT_FALSE(reading.ok);
    EXPECT_EQ(deck_refusal_words(reading.refusal, DeckLanguage::kEnglish),
              c.english);
    EXPECT_EQ(deck_refusal_words(reading.refusal, DeckLanguage::kJapanese),
              c.japanese);
  }
}

TEST(DeckWordsTest, ValuesAreFilledInAsTheyAreNeverReadAsPatterns) {
  DeckRefusal refusal;
  refusal.problem = DeckProblem::kUnknownWord;
  // The refusal has no value 1, so a second scan would drop {1} and turn {name_length} into a
  // number; the expected text keeps both.
  refusal.values = {"{1}{name_length}"};
  EXPECT_EQ(deck_refusal_words(refusal, DeckLanguage::kJapanese),
            "知らない語「{1}{name_length}」です。行は deck、hand、group、draw、"
            "search、role、turn、prize、mulligan、keep、bottom、want のどれかで"
            "始まり、draw と search の行の最後には always と each を、turn の行"
            "の最後には play か draw を付けます。");
}

}  // namespace
}  // namespace handodds
