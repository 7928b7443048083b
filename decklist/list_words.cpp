/*
 * Holds the wording of refusals in English and Japanese and puts a refusal's values into it. The
 * problem picks a row, the row's sentence and hint are joined, and fill_words fills the gaps. A
 * gap written `{0}` takes a value as it is, while `{w0}` takes a value that is a code, such as
 * `extra`, and turns it into words through what_words.
 */
#include "decklist/list_words.h"

namespace handodds {

// The rows follow DeckListProblem's order.
const ListProblemWords kListProblemWords[] = {
    {DeckListProblem::kTooLong, "too_long", "the limit in bytes",
     "the list is longer than {0} bytes, the most allowed", "",
     "リストが長すぎます({0}バイトまで)。", ""},
    {DeckListProblem::kNotUtf8, "not_utf8", "the byte's column on its line",
     "byte {0} is not UTF-8", "; a deck list is UTF-8 text",
     "{0}バイト目がUTF-8ではありません。",
     "デッキリストはUTF-8の文字にしてください。"},
    {DeckListProblem::kNotACard, "not_a_card",
     "the line as written, the form a card line takes",
     "'{0}' is not a card line", "; {w1}",
     "「{0}」はカードの行ではありません。", "{w1}"},
    {DeckListProblem::kCountOutOfRange, "count_out_of_range",
     "the count as written, the least, the most",
     "a card's count must be from {1} to {2}, not {0}", "",
     "カードの枚数は{1}から{2}までです({0}は使えません)。", ""},
    {DeckListProblem::kCountMismatch, "count_mismatch",
     "the line's label, its count, the cards it covers",
     "'{0}' says {1} cards, but the cards it covers come to {2}", "",
     "「{0}」は{1}枚とありますが、その下のカードは{2}枚です。", ""},
    {DeckListProblem::kMainEmpty, "main_empty", "",
     "the list has no card in its main deck", ", the cards that are dealt",
     "リストのメインデッキにカードがありません。",
     "配られるのはメインデッキのカードです。"},
    {DeckListProblem::kMainTooLarge, "main_too_large",
     "the main deck's cards, the most allowed", "the main deck has {0} cards",
     "; at most {1} can be counted", "メインデッキが{0}枚あります。",
     "数えられるのは{1}枚までです。"},
    {DeckListProblem::kLinkParts, "link_parts", "the parts found",
     "the link has {0} parts",
     "; a link of card numbers has three, main!extra!side!",
     "リンクが{0}つに分かれています。",
     "カード番号のリンクは main!extra!side! の3つに分かれます。"},
    {DeckListProblem::kLinkNotBase64, "link_not_base64",
     "the part, the character, its place in the part",
     "the link's {w0} part is not base64 ('{1}' at character {2})", "",
     "リンクの{w0}の部分がbase64ではありません({2}文字目の「{1}」)。", ""},
    {DeckListProblem::kLinkEndsShort, "link_ends_short", "the part",
     "the link's {w0} part is not base64 (it ends short)", "",
     "リンクの{w0}の部分がbase64ではありません(途中で終わっています)。", ""},
    {DeckListProblem::kLinkPartNotWhole, "link_part_not_whole",
     "the part, its bytes", "the link's {w0} part is {1} bytes",
     ", not whole card numbers of 4 bytes each",
     "リンクの{w0}の部分が{1}バイトです。",
     "カード番号は1つ4バイトなので、4の倍数のバイト数になります。"},
};
// Taken from the array itself, so an added row is counted without another edit.
const size_t kListProblemCount =
    sizeof kListProblemWords / sizeof kListProblemWords[0];

// Codes a refusal can carry among its values in place of words, so that one refusal can be told in
// either language: `extra` is shown as `extra` or `エクストラ`.
const ListWhatWords kListWhatWords[] = {
    {"card_line",
     "a card line is a count and a name, such as '4 NAME', '4x NAME' or "
     "'4 NAME (SET) 123'",
     "カードの行は枚数と名前です(「4 NAME」「4x NAME」「4 NAME (SET) "
     "123」など)。"},
    {"number_line",
     "one card number a line, or #main, #extra, !side or a # comment",
     "1行に1つのカード番号か、#main、#extra、!side、「#」で始まるコメントを"
     "書きます。"},
    {"link_alone", "a link alone, on one line",
     "リンクは1行に1つだけ書きます。"},
    {"main", "main", "メイン"},
    {"extra", "extra", "エクストラ"},
    {"side", "side", "サイド"},
};
const size_t kListWhatCount = sizeof kListWhatWords / sizeof kListWhatWords[0];

// Searches by the problem stored in the row, so a row out of order still gives the right words.
// The reference is to a static table and stays valid.
const ListProblemWords& list_problem_words(DeckListProblem problem) {
  for (size_t i = 0; i < kListProblemCount; ++i) {
    if (kListProblemWords[i].problem == problem) return kListProblemWords[i];
  }
  return kListProblemWords[0];  // unreachable while every problem has a row
}

namespace {

std::string what_words(const std::string& code, DeckLanguage language) {
  for (size_t i = 0; i < kListWhatCount; ++i) {
    if (code == kListWhatWords[i].code) {
      return language == DeckLanguage::kEnglish ? kListWhatWords[i].english
                                                : kListWhatWords[i].japanese;
    }
  }
  // A code with no row is shown as it stands rather than dropped.
  return code;
}

}  // namespace

std::string list_refusal_words(const DeckListRefusal& refusal,
                               DeckLanguage language) {
  const ListProblemWords& words = list_problem_words(refusal.problem);
  const bool english = language == DeckLanguage::kEnglish;
  std::string where;
  // A line of 0 means there is no line to point at, and the prefix is left out.
  if (refusal.line > 0) {
    const std::string n = std::to_string(refusal.line);
    where = english ? "line " + n + ": " : n + "行目: ";
  }
  // Sentence and hint are joined before the values go in, so a hint can use them too:
  // kMainTooLarge has {0} in one and {1} in the other. No space is added between them, so each
  // English hint brings its own `; ` or `, `.
  return where +
         fill_words(std::string(english ? words.english : words.japanese) +
                        (english ? words.english_hint : words.japanese_hint),
                    refusal.values, what_words, language);
}

std::string list_refusal_message(const DeckListRefusal& refusal) {
  return list_refusal_words(refusal, DeckLanguage::kEnglish);
}

}  // namespace handodds
