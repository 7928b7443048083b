#include "exact/list_command.h"

#include "decklist/list_description.h"
#include "decklist/list_words.h"
#include "text/shown_text.h"

namespace handodds {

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
