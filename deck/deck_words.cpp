/*
 * Words a refusal in English or Japanese from constant tables. deck_refusal_words finds the
 * problem's row, joins its sentence and hint into one pattern and passes it to fill_words, which
 * replaces the keys in a single pass; a {wN} key goes through what_words, which turns a code such
 * as "copies" into words. The tables and the code that raises a refusal must stay in step: a
 * pattern picks values by index, so the order in which a refusal lists them is part of its
 * meaning.
 */
#include "deck/deck_words.h"

namespace handodds {

// The rows follow DeckProblem's order.
const DeckProblemWords kDeckProblemWords[] = {
    {DeckProblem::kTooLong, "too_long", "the limit in bytes",
     "the description is longer than {0} bytes, the most allowed", "",
     "説明文が長すぎます({0}バイトまで)。", ""},
    {DeckProblem::kNotUtf8, "not_utf8", "the byte's column on its line",
     "byte {0} is not UTF-8", "; a description is UTF-8 text",
     "{0}バイト目がUTF-8ではありません。",
     "説明文はUTF-8の文字にしてください。"},
    {DeckProblem::kEmpty, "empty", "", "the description is empty",
     "; it needs a deck line and a want line", "説明文が空です。",
     "deck の行と want の行が必要です。"},
    {DeckProblem::kUnknownWord, "unknown_word", "the word",
     "unknown word '{0}'",
     "; a line starts with deck, hand, group, draw, search, role, turn, "
     "prize, mulligan, keep, bottom or want, a draw or search line may end "
     "with always and each, and a turn line ends with play or draw",
     "知らない語「{0}」です。",
     "行は deck、hand、group、draw、search、role、turn、prize、mulligan、"
     "keep、bottom、want のどれかで始まり、draw と search の行の最後には "
     "always と each を、turn の行の最後には play か draw を付けます。"},
    {DeckProblem::kMissingValue, "missing_value",
     "the line's first word, the form it takes", "'{0}' is missing a value",
     "; the form is '{1}'", "「{0}」に値がありません。", "形は「{1}」です。"},
    {DeckProblem::kExtraWord, "extra_word", "the word",
     "unexpected word '{0}' at the end of the line", "",
     "行末に余分な語「{0}」があります。", ""},
    {DeckProblem::kNotANumber, "not_a_number", "what the number is, the text",
     "{w0} must be a whole number, not '{1}'", "",
     "{w0}は整数で入れてください(「{1}」は使えません)。", ""},
    {DeckProblem::kOutOfRange, "out_of_range",
     "what the number is, the text, the least, the most",
     "{w0} must be from {2} to {3}, not {1}", "",
     "{w0}は{2}から{3}までです({1}は使えません)。", ""},
    {DeckProblem::kRepeatedLine, "repeated_line",
     "the line's first word, the line where it came first",
     "a second '{0}' line (the first is line {1})", "; a description has one",
     "「{0}」の行が2つあります(最初は{1}行目)。", "説明文に1つだけ書けます。"},
    {DeckProblem::kBadName, "bad_name", "the name", "'{0}' cannot be a name",
     ": a name is 1 to {name_length} letters, digits, _ or -, not digits "
     "alone",
     "「{0}」は名前に使えません。",
     "名前は1〜{name_length}文字の文字・数字・_・-で、数字だけは不可です。"},
    {DeckProblem::kNameUsedTwice, "name_used_twice",
     "the name, the line where it came first",
     "the name '{0}' is already used on line {1}",
     "; every group, role, draw and search card has a name of its own",
     "名前「{0}」は{1}行目で使われています。",
     "名前はそれぞれ別にしてください。"},
    {DeckProblem::kTooMany, "too_many",
     "what there are too many of, the most allowed",
     "too many {w0}; at most {1} are allowed", "",
     "{w0}が多すぎます(最大{1})。", ""},
    {DeckProblem::kCopiesOverDeck, "copies_over_deck",
     "the copies so far, the deck's cards",
     "the copies of the groups, draw and search cards come to {0}, more "
     "than the deck's {1} cards",
     "",
     "グループ、ドローカード、サーチカードの枚数の合計{0}枚が、デッキの{1}枚を"
     "超えています。",
     ""},
    {DeckProblem::kHandOverDeck, "hand_over_deck", "the hand, the deck's cards",
     "a hand of {0} cards is larger than the deck of {1} cards", "",
     "初手{0}枚がデッキ{1}枚より多いです。", ""},
    {DeckProblem::kMalformedCondition, "malformed_condition",
     "the condition as written", "malformed condition '{0}'",
     "; a condition is NAME>=A, NAME<=B or NAME=C (or NAME@prize>=A and so "
     "on) with a name and a whole number",
     "条件「{0}」が読めません。",
     "条件は 名前>=A、名前<=B、名前=C (または 名前@prize>=A など)の形で、数は"
     "整数です。"},
    {DeckProblem::kNotAGroup, "not_a_group", "the name", "'{0}' is not a group",
     "; a condition names a group, a role, a draw or a search card",
     "「{0}」はグループではありません。",
     "条件にはグループ、役割、ドローカード、サーチカードの名前を使います。"},
    {DeckProblem::kNoDeck, "no_deck", "", "the description has no deck line",
     "; it needs one, such as 'deck 40' (1 to {deck_cards} cards)",
     "デッキ枚数(deck の行)がありません。",
     "「deck 40」のように1行入れてください(1〜{deck_cards}枚)。"},
    {DeckProblem::kNoWant, "no_want", "", "the description has no want line",
     "; it needs one, such as 'want NAME>=1'",
     "欲しい手札(want の行)がありません。", "条件を1つ以上入れてください。"},
    {DeckProblem::kTooComplex, "too_complex", "the limit on the states counted",
     "counting this description exactly would take more than {0} states",
     "; name smaller counts in the conditions, or use fewer draw cards or a "
     "smaller hand",
     "計算が大きすぎます({0}状態を超えます)。",
     "条件の枚数を小さくするか、ドローカードや初手を減らしてください。"},
    {DeckProblem::kUnknownMember, "unknown_member",
     "the name (a role's member or the bottom line's)",
     "'{0}' is not a group, a draw card or a search card of this description",
     "",
     "「{0}"
     "」はこの説明文のグループ、ドローカード、サーチカードではありません。",
     ""},
    {DeckProblem::kRoleInRole, "role_in_role",
     "the name (a role named as a member)", "'{0}' is a role",
     "; a role's members are groups, draw and search cards",
     "「{0}」は役割です。",
     "役割のメンバーはグループ、ドローカード、サーチカードです。"},
    {DeckProblem::kRepeatedMember, "repeated_member",
     "the name (twice on one role or bottom line)",
     "'{0}' is named twice on the line", "", "「{0}」が同じ行に2回あります。",
     ""},
    {DeckProblem::kSearchNotGroup, "search_not_group",
     "the name (a search's target that is no group)", "'{0}' is not a group",
     "; a search card takes cards of a group",
     "「{0}」はグループではありません。",
     "サーチカードはグループのカードを手札に加えます。"},
    {DeckProblem::kPrizeWithoutPrize, "prize_without_prize",
     "the condition as written",
     "'{0}' counts prized cards, but the description has no prize line", "",
     "「{0}」はサイドの枚数を数えますが、prize の行がありません。", ""},
    {DeckProblem::kNeedsLondon, "needs_london", "the word (free or bottom)",
     "'{0}' goes only with a London mulligan ('mulligan london SMALLEST')", "",
     "「{0}」はロンドン・マリガン(mulligan london)のときだけ使えます。", ""},
    {DeckProblem::kKeepWithoutMulligan, "keep_without_mulligan", "",
     "a keep line needs a mulligan line ('mulligan london SMALLEST' or "
     "'mulligan redraw')",
     "", "keep の行には mulligan の行が必要です。", ""},
    {DeckProblem::kPrizeInKeep, "prize_in_keep",
     "the condition as written (on a keep line)",
     "'{0}' counts prized cards, which are set aside only once a hand is "
     "kept",
     "; a keep line cannot count them", "「{0}」はサイドを数えます。",
     "サイドは手札をキープしてから置くので、keep の行では数えられません。"},
    {DeckProblem::kPrizedWantAsKeep, "prized_want_as_keep",
     "the condition as written (a want line serving as the keep rule)",
     "'{0}' counts prized cards, so this want line cannot decide which hand "
     "to keep",
     "; add keep lines for the mulligan",
     "「{0}」はサイドを数えるので、この want の行ではキープする手札を決められ"
     "ません。",
     "keep の行を入れてください。"},
    {DeckProblem::kRoleInBottom, "role_in_bottom", "the name",
     "'{0}' is a role",
     "; the bottom line names groups, draw and search cards and other",
     "「{0}」は役割です。",
     "bottom の行にはグループ、ドローカード、サーチカード、other を書きます。"},
    {DeckProblem::kKeepNeverMet, "keep_never_met", "",
     "no hand can meet a keep line, so a redraw would never end", "",
     "どの手札も keep の行を満たせないので、引き直しが終わりません。", ""},
};
// The count has to be taken here, where the initializer fixes the array's size; the header
// declares the array without a bound, and sizeof cannot be applied to that. It follows by itself
// when a row is added. The extern declarations in the header also matter: a const object at
// namespace scope would otherwise be local to this file.
const size_t kDeckProblemCount =
    sizeof kDeckProblemWords / sizeof kDeckProblemWords[0];

// what_words looks a code up by its exact spelling, so the order of these rows is free, but a code
// changed here must change wherever a refusal is given it. The words land inside a sentence, as in
// "{w0} must be from {2} to {3}" or "too many {w0}; at most {1} are allowed", so each has to read
// well in the sentences that use it, without a capital or a full stop.
const DeckWhatWords kDeckWhatWords[] = {
    {"deck", "the deck's cards", "デッキ枚数"},
    {"hand", "the hand's cards", "初手の枚数"},
    {"copies", "the copies", "枚数"},
    {"draws", "the cards drawn", "引く枚数"},
    {"count", "a condition's count", "条件の枚数"},
    {"groups", "groups", "グループ"},
    {"draw_kinds", "kinds of draw card", "ドローカードとサーチカードの種類"},
    {"wants", "want lines", "欲しい手札の行"},
    {"conditions", "conditions on one want or keep line", "1行の条件"},
    {"taken", "the cards a search takes", "サーチで手札に加える枚数"},
    {"roles", "roles", "役割"},
    {"members", "members of one role", "1つの役割のメンバー"},
    {"keeps", "keep lines", "キープの行"},
    {"turn", "the turn", "ターン"},
    {"prizes", "the prizes", "サイドに置く枚数"},
    {"smallest", "the smallest hand kept", "マリガンで残す最小の枚数"},
};
const size_t kDeckWhatCount = sizeof kDeckWhatWords / sizeof kDeckWhatWords[0];

// Searches by the row's problem field instead of indexing with the enum's value, so a row out of
// order would still be found. The reference points into the constant table and stays valid for the
// whole run.
const DeckProblemWords& deck_problem_words(DeckProblem problem) {
  for (size_t i = 0; i < kDeckProblemCount; ++i) {
    if (kDeckProblemWords[i].problem == problem) return kDeckProblemWords[i];
  }
  return kDeckProblemWords[0];  // unreachable while every problem has a row
}

namespace {

// Comparing a std::string with the table's char pointer compares the text, not the address. A
// language other than kEnglish gets the Japanese words.
std::string what_words(const std::string& code, DeckLanguage language) {
  for (size_t i = 0; i < kDeckWhatCount; ++i) {
    if (code == kDeckWhatWords[i].code) {
      return language == DeckLanguage::kEnglish ? kDeckWhatWords[i].english
                                                : kDeckWhatWords[i].japanese;
    }
  }
  // A code without a row is shown as it is, so the sentence keeps some text in that place; an
  // empty code, as for a missing value, stays empty.
  return code;
}

}  // namespace

// Works through the pattern from left to right and appends to out. For example "{w0} must be from
// {2} to {3}, not {1}" with the values "hand", "99", "1", "20" becomes "the hand's cards must be
// from 1 to 20, not 99". Because keys name values by index, each language can put them in its own
// order or leave some out.
std::string fill_words(const std::string& pattern,
                       const std::vector<std::string>& values,
                       WhatWordsFunction what, DeckLanguage language) {
  // An index beyond the values gives an empty string instead of reading past the vector. This also
  // takes in a one-character key that is no digit: {x} asks for value 'x' - '0' = 72, and a
  // character below '0' wraps to a huge size_t.
  const auto value = [&](size_t i) {
    return i < values.size() ? values[i] : std::string();
  };
  std::string out;
  // No step in the loop header, because the two paths advance differently: by one byte for plain
  // text, and past the closing brace for a key.
  for (size_t at = 0; at < pattern.size();) {
    const size_t close = pattern.find('}', at);
    // A brace that opens but never closes is copied like other text. Copying byte by byte keeps
    // the Japanese whole, since in UTF-8 the bytes of '{' and '}' never occur inside a longer
    // character.
    if (pattern[at] != '{' || close == std::string::npos) {
      out += pattern[at++];
      continue;
    }
    // The key without its braces: for "{w0}" at offset 0, close is 3 and the key is the 2
    // characters from offset 1.
    const std::string key = pattern.substr(at + 1, close - at - 1);
    if (key == "name_length") {
      out += std::to_string(kDeckMaxNameLength);
    } else if (key == "deck_cards") {
      out += std::to_string(kDeckMaxCards);
    } else if (key.size() == 2 && key[0] == 'w') {
      // Only one digit is read after the w, as in the plain form below. A key such as {10} has two
      // characters and no w, so it matches neither and is left as written; values past 9 cannot be
      // named.
      out += what(value(static_cast<size_t>(key[1] - '0')), language);
    } else if (key.size() == 1) {
      out += value(static_cast<size_t>(key[0] - '0'));
    } else {
      // An unknown key goes back in with its braces, so a misspelt one shows in the message
      // instead of vanishing.
      out += pattern.substr(at, close - at + 1);
    }
    // Moves on in the pattern, not in out. What was just put in is not scanned again, which is why
    // a value that itself contains "{1}" comes out unchanged.
    at = close + 1;
  }
  return out;
}

// Sentence and hint are joined before filling, so the keys of both count from the same values: the
// hint of kMissingValue uses {1} while its sentence uses {0}. Nothing is put between them.
std::string deck_refusal_words(const DeckRefusal& refusal,
                               DeckLanguage language) {
  const DeckProblemWords& words = deck_problem_words(refusal.problem);
  const bool english = language == DeckLanguage::kEnglish;
  // The first part is made a std::string because two char pointers cannot be added.
  return fill_words(std::string(english ? words.english : words.japanese) +
                        (english ? words.english_hint : words.japanese_hint),
                    refusal.values, what_words, language);
}

}  // namespace handodds
