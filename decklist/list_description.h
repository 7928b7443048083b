#ifndef HANDODDS_DECKLIST_LIST_DESCRIPTION_H_
#define HANDODDS_DECKLIST_LIST_DESCRIPTION_H_

// A deck list written out as a deck description for the player to finish:
// `deck N` for the main deck's cards, the default hand, one group a distinct
// card of the main deck, the other sections' cards as comments, and an
// example role and want line, commented.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "decklist/deck_list.h"

namespace handodds {

// A group's name made from a card's: letters of any script with the marks
// that follow them and numbers of any script kept, every run of other
// characters (spaces, punctuation, symbols) one `_`, none at either end, cut
// to kDeckMaxNameLength characters; `c` in front of a name with no letter
// left (a card number becomes `c14558127`), `card` for a name with neither
// letters nor numbers. A name already in `taken` (or `other`, which names
// the other cards) gets a suffix, `_2`, `_3`, ..., the name cut to leave
// room for it; the made name is added to `taken`. Requires valid UTF-8.
std::string made_group_name(std::string_view card,
                            std::set<std::string>& taken);

// A main-deck card as its group: the group's made name, the card's name as
// shown (a number as "card N"), its copies.
struct ListGroup {
  std::string group;
  std::string shown;
  int32_t copies = 0;
};

// The groups of list_description(list), in its order. Requires a list
// read_deck_list gave.
std::vector<ListGroup> list_groups(const DeckList& list);

// The description of the list, valid as it stands; with its example want
// line uncommented it asks a question. Requires a list read_deck_list gave.
std::string list_description(const DeckList& list);

}  // namespace handodds

#endif  // HANDODDS_DECKLIST_LIST_DESCRIPTION_H_
