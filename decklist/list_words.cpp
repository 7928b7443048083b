#include "decklist/list_words.h"

#include <vector>

namespace handodds {

std::string list_refusal_message(const DeckListRefusal& refusal) {
  const std::vector<std::string>& v = refusal.values;
  const auto value = [&](size_t i) {
    return i < v.size() ? v[i] : std::string();
  };
  const std::string where =
      refusal.line > 0 ? "line " + std::to_string(refusal.line) + ": " : "";
  switch (refusal.problem) {
    case DeckListProblem::kTooLong:
      return "the list is longer than " + value(0) + " bytes, the most allowed";
    case DeckListProblem::kNotUtf8:
      return where + "byte " + value(0) +
             " is not UTF-8; a deck list is UTF-8 text";
    case DeckListProblem::kNotACard:
      return where + "'" + value(0) + "' is not a card line; " + value(1);
    case DeckListProblem::kCountOutOfRange:
      return where + "a card's count must be from " + value(1) + " to " +
             value(2) + ", not " + value(0);
    case DeckListProblem::kCountMismatch:
      return where + "'" + value(0) + "' says " + value(1) +
             " cards, but the cards it covers come to " + value(2);
    case DeckListProblem::kMainEmpty:
      return "the list has no card in its main deck, the cards that are "
             "dealt";
    case DeckListProblem::kMainTooLarge:
      return "the main deck has " + value(0) + " cards; at most " + value(1) +
             " can be counted";
    case DeckListProblem::kLinkParts:
      return "the link has " + value(0) +
             " parts; a link of card numbers has three, main!extra!side!";
    case DeckListProblem::kLinkNotBase64:
      return "the link's " + value(0) + " part is not base64 " +
             (value(1).empty()
                  ? "(it ends short)"
                  : "('" + value(1) + "' at character " + value(2) + ")");
    case DeckListProblem::kLinkPartNotWhole:
      return "the link's " + value(0) + " part is " + value(1) +
             " bytes, not whole card numbers of 4 bytes each";
  }
  return "the list is refused";
}

}  // namespace handodds
