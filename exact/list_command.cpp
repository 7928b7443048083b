#include "exact/list_command.h"

#include <vector>

#include "decklist/list_description.h"
#include "text/shown_text.h"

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

CommandOutcome run_list_command(const ExactRequest& request,
                                DeckFileReader reader) {
  const std::string source = request.deck_file == "-"
                                 ? std::string("standard input")
                                 : shown_text(request.deck_file);
  std::string text;
  switch (reader(request.deck_file, kDeckMaxBytes, text)) {
    case DeckInputStatus::kRead:
      break;
    case DeckInputStatus::kCannotRead:
      return command_failure(kExitUsage, "cannot read " + source);
    case DeckInputStatus::kTooLong: {
      DeckListRefusal refusal;
      refusal.problem = DeckListProblem::kTooLong;
      refusal.values = {std::to_string(kDeckMaxBytes)};
      return command_failure(kExitUsage,
                             source + ": " + list_refusal_message(refusal));
    }
  }
  const DeckListReading reading = read_deck_list(text);
  if (!reading.ok) {
    return command_failure(
        kExitUsage, source + ": " + list_refusal_message(reading.refusal));
  }
  return command_success(list_description(reading.list));
}

}  // namespace handodds
