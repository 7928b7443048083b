#ifndef HANDODDS_DECKLIST_LIST_WORDS_H_
#define HANDODDS_DECKLIST_LIST_WORDS_H_

// A refused deck list in words, the same for the console and the page.

#include <string>

#include "decklist/deck_list.h"

namespace handodds {

// A refused list in one English sentence (no line feed), the line named.
std::string list_refusal_message(const DeckListRefusal& refusal);

}  // namespace handodds

#endif  // HANDODDS_DECKLIST_LIST_WORDS_H_
