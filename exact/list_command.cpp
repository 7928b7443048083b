/*
 * Turns a deck list into a description: the text is read under a byte limit, parsed, then either
 * printed or refused with one line that starts with the input's source.
 */
#include "exact/list_command.h"

#include "decklist/list_description.h"
#include "decklist/list_words.h"
#include "exact/command_input.h"

namespace handodds {

CommandOutcome run_list_command(const ExactRequest& request,
                                DeckFileReader reader) {
  // Worded before reading, since read_command_input takes the refusal message as an argument.
  DeckListRefusal too_long;
  too_long.problem = DeckListProblem::kTooLong;
  too_long.values = {std::to_string(kDeckMaxBytes)};
  CommandInput input;
  if (auto failed = read_command_input(request, reader,
                                       list_refusal_message(too_long), input)) {
    return *failed;
  }
  const DeckListReading reading = read_deck_list(input.text);
  if (!reading.ok) {
    return command_failure(
        kExitUsage,
        input.source + ": " + list_refusal_message(reading.refusal));
  }
  return command_success(list_description(reading.list));
}

}  // namespace handodds
