// Feeds arbitrary bytes to the deck lists' reader, and what it accepts to
// the description it prints, read back by the descriptions' reader with its
// example want line uncommented. Fails on a crash, a sanitizer report, a
// refusal that echoes a control character, a main deck out of its limits,
// or a description that does not read back as the list's main deck, its
// cards as groups with their copies.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "deck/deck_description.h"
#include "decklist/deck_list.h"
#include "decklist/list_description.h"
#include "exact/list_command.h"

namespace {

// No control characters but, where lines are allowed, line feeds.
void check_text(const std::string& text, bool lines = false) {
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (lines && c == '\n') continue;
    if (byte < 0x20 || byte == 0x7F) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const handodds::DeckListReading reading = handodds::read_deck_list(text);
  if (!reading.ok) {
    for (const std::string& v : reading.refusal.values) check_text(v);
    check_text(handodds::list_refusal_message(reading.refusal));
    check_text(handodds::list_refusal_words(reading.refusal,
                                            handodds::DeckLanguage::kJapanese));
    if (!reading.list.cards.empty()) std::abort();
    return 0;
  }
  const handodds::DeckList& list = reading.list;
  const int32_t main = list.cards_in(handodds::DeckSection::kMain);
  if (main < 1 || main > handodds::kDeckMaxCards) std::abort();
  const std::string description = handodds::list_description(list);
  check_text(description, true);
  // The example want line is the last line; a card's name may hold the
  // same words, but never at the start of a line.
  const size_t want = description.rfind("\n# want ") + 1;
  if (want == 0 || description.find("\n", want) != description.size() - 1) {
    std::abort();
  }
  const handodds::DeckReading back = handodds::read_deck_description(
      description.substr(0, want) + description.substr(want + 2));
  size_t groups = 0;
  for (const handodds::DeckListCard& card : list.cards) {
    groups += card.section == handodds::DeckSection::kMain;
  }
  if (!back.ok) std::abort();
  const handodds::DeckDescription& d = back.description;
  if (d.deck != main || d.groups.size() != groups) std::abort();
  size_t g = 0;
  for (const handodds::DeckListCard& card : list.cards) {
    if (card.section != handodds::DeckSection::kMain) continue;
    if (d.groups[g++].copies != card.copies) std::abort();
  }
  return 0;
}
