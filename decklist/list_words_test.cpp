/*
 * Holds the wording of refused deck lists to the problem enumeration and to what the readers
 * report. One test walks the word table itself: its order, its codes and the placeholders in its
 * texts. The next sends real lists through read_deck_list and compares the finished sentences in
 * both languages, collecting the problems met so that none goes without a case. The last makes
 * sure that text from the player's list is put into a sentence as it stands.
 */
#include "decklist/list_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "deck/words_test_support.h"

namespace handodds {
namespace {

TEST(ListWordsTest, EveryProblemHasItsCodeAndWordsInBothLanguages) {
  ASSERT_EQ(kListProblemCount,
            static_cast<size_t>(DeckListProblem::kProblemCount));
  std::set<std::string> codes;
  for (size_t i = 0; i < kListProblemCount; ++i) {
    const ListProblemWords& w = kListProblemWords[i];
    SCOPED_TRACE(w.code);
    // Rows stand in the enumeration's order, so a problem's value is also its row's index; a row
    // added out of place fails here.
    EXPECT_EQ(static_cast<size_t>(w.problem), i);
    EXPECT_EQ(deck_list_problem_code(w.problem), std::string(w.code));
    // insert gives false in `second` for a code already in the set, so two problems cannot share
    // one.
    EXPECT_TRUE(codes.insert(w.code).second);
    EXPECT_EQ(std::string(w.code).find_first_not_of(
                  "abcdefghijklmnopqrstuvwxyz0123456789_"),
              std::string::npos);
    EXPECT_STRNE(w.english, "");
    EXPECT_STRNE(w.japanese, "");
    // A sentence with a hint in one language has one in the other.
    EXPECT_EQ(std::string(w.english_hint).empty(),
              std::string(w.japanese_hint).empty());
    // `values` names its values with commas between them, so two names have one comma and carry
    // {0} and {1}. The empty string is taken apart because the sum would count one value for it.
    const std::string values = w.values;
    const size_t carried =
        values.empty() ? 0 : 1 + std::count(values.begin(), values.end(), ',');
    for (const std::string& text :
         {std::string(w.english) + w.english_hint,
          std::string(w.japanese) + w.japanese_hint}) {
      std::vector<std::string> keys;
      EXPECT_TRUE(placeholders(text, keys)) << text;
      for (const std::string& key : keys) {
        // Both {1} and {w1} point at value 1, so the `w` is taken off before the index is checked:
        // "w1" becomes "1".
        const std::string digit =
            key.size() == 2 && key[0] == 'w' ? key.substr(1) : key;
        // This must stop the test on a failure: the subtraction below gives an index only for a
        // single digit.
        ASSERT_TRUE(digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9')
            << text;
        EXPECT_LT(static_cast<size_t>(digit[0] - '0'), carried) << text;
      }
    }
  }
  for (size_t i = 0; i < kListWhatCount; ++i) {
    EXPECT_STRNE(kListWhatWords[i].english, "");
    EXPECT_STRNE(kListWhatWords[i].japanese, "");
  }
}

// A list of each refusal, read, in both languages: the English is what
// handodds-exact --list has always printed, and no code or key shows where
// its words belong.
TEST(ListWordsTest, RefusalsAreWordedInBothLanguages) {
  // The expected figures follow from the input. 150 and 51 copies make 201. In `AAAA*AAA` the star
  // is at index 4 and is reported as character 5. `AAA=` holds 18 bits, which give 2 bytes, while
  // a lone `A` holds 6 bits and gives none, so it ends short.
  struct Case {
    std::string text;
    std::string english;
    std::string japanese;
  } const cases[] = {
      {std::string(kDeckMaxBytes + 1, '\n'),
       "the list is longer than 65536 bytes, the most allowed",
       "リストが長すぎます(65536バイトまで)。"},
      {"4 A\n4 \xC3\n",
       "line 2: byte 3 is not UTF-8; a deck list is UTF-8 text",
       "2行目: 3バイト目がUTF-8ではありません。デッキリストはUTF-8の文字にし"
       "てください。"},
      {"4 A\nthe rest of my deck\n",
       "line 2: 'the rest of my deck' is not a card line; a card line is a "
       "count and a name, such as '4 NAME', '4x NAME' or '4 NAME (SET) 123'",
       "2行目: 「the rest of my deck」はカードの行ではありません。カードの行"
       "は枚数と名前です(「4 NAME」「4x NAME」「4 NAME (SET) 123」など)。"},
      {"#main\n123\n12x\n",
       "line 3: '12x' is not a card line; one card number a line, or #main, "
       "#extra, !side or a # comment",
       "3行目: 「12x」はカードの行ではありません。1行に1つのカード番号か、#"
       "main、#extra、!side、「#」で始まるコメントを書きます。"},
      {"ydke://AAAAAA==!!!\nmore\n",
       "line 2: 'more' is not a card line; a link alone, on one line",
       "2行目: 「more」はカードの行ではありません。リンクは1行に1つだけ書きま"
       "す。"},
      {"0 A\n", "line 1: a card's count must be from 1 to 200, not 0",
       "1行目: カードの枚数は1から200までです(0は使えません)。"},
      {"Trainer: 3\n2 A\n",
       "line 1: 'Trainer' says 3 cards, but the cards it covers come to 2",
       "1行目: 「Trainer」は3枚とありますが、その下のカードは2枚です。"},
      {"Sideboard\n2 A\n",
       "the list has no card in its main deck, the cards that are dealt",
       "リストのメインデッキにカードがありません。配られるのはメインデッキの"
       "カードです。"},
      {"150 A\n51 B\n",
       "the main deck has 201 cards; at most 200 can be counted",
       "メインデッキが201枚あります。数えられるのは200枚までです。"},
      {"ydke://AAAAAA==!",
       "the link has 2 parts; a link of card numbers has three, "
       "main!extra!side!",
       "リンクが2つに分かれています。カード番号のリンクは main!extra!side! "
       "の3つに分かれます。"},
      {"ydke://AAAA*AAA!!!",
       "the link's main part is not base64 ('*' at character 5)",
       "リンクのメインの部分がbase64ではありません(5文字目の「*」)。"},
      {"ydke://AAAAAA==!A!!",
       "the link's extra part is not base64 (it ends short)",
       "リンクのエクストラの部分がbase64ではありません(途中で終わっていま"
       "す)。"},
      {"ydke://AAAAAA==!!AAA=!",
       "the link's side part is 2 bytes, not whole card numbers of 4 bytes "
       "each",
       "リンクのサイドの部分が2バイトです。カード番号は1つ4バイトなので、4の"
       "倍数のバイト数になります。"},
  };
  std::set<DeckListProblem> seen;
  for (const Case& c : cases) {
    // The first case is 65537 line feeds, so the trace shows the start of a text only.
    SCOPED_TRACE(c.text.substr(0, 40));
    const DeckListReading reading = read_deck_list(c.text);
    ASSERT_FALSE(reading.ok);
    seen.insert(reading.refusal.problem);
    EXPECT_EQ(list_refusal_message(reading.refusal), c.english);
    EXPECT_EQ(list_refusal_words(reading.refusal, DeckLanguage::kEnglish),
              c.english);
    EXPECT_EQ(list_refusal_words(reading.refusal, DeckLanguage::kJapanese),
              c.japanese);
  }
  // kNotACard comes up in three cases but counts once in the set. The sizes agree only when each
  // problem has been met, so a new problem needs a case here.
  EXPECT_EQ(seen.size(), kListProblemCount);
}

TEST(ListWordsTest, ValuesAreFilledInAsTheyAreNeverReadAsPatterns) {
  // The refused line is itself value 0. If filled-in text were scanned again, its {1} would turn
  // into the line's form, value 1.
  const DeckListReading reading = read_deck_list("4 A\n{1}{w0} x\n");
  ASSERT_FALSE(reading.ok);
  // Only the start, as many bytes as the expected text has, is compared; the rest of the sentence
  // is left to the test above.
  EXPECT_EQ(list_refusal_words(reading.refusal, DeckLanguage::kJapanese)
                .substr(0, std::string("2行目: 「{1}{w0} x」").size()),
            "2行目: 「{1}{w0} x」");
}

}  // namespace
}  // namespace handodds
