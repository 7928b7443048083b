#ifndef HANDODDS_DECKLIST_LIST_BUILDER_H_
#define HANDODDS_DECKLIST_LIST_BUILDER_H_

// What the three readers of deck_list.cpp share: the cards gathered by
// section with copies of the same card added, the refusal, and the lines of
// a text.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decklist/deck_list.h"

namespace handodds {

class ListBuilder {
 public:
  explicit ListBuilder(DeckListFormat format) { reading_.list.format = format; }

  // Adds copies of a card to a section. Requires copies >= 1.
  void add(DeckSection section, const std::string& name, bool numbered,
           int32_t copies, int32_t line);
  void set_title(std::string title) { reading_.list.title = std::move(title); }

  // Records the refusal and returns false, so that a reader can say
  // `return builder.refuse(...)`.
  bool refuse(DeckListProblem problem, int32_t line,
              std::vector<std::string> values = {});

  // Ends the reading: the main deck's size checked, unless refused already.
  DeckListReading finish();

 private:
  DeckListReading reading_;
  std::map<std::pair<DeckSection, std::string>, size_t> index_;
  bool refused_ = false;
};

// The lines of a text, as a description's are: each ends at a line feed, a
// carriage return or both; a byte order mark at the start is skipped.
std::vector<std::string_view> list_lines(std::string_view text);

// The line with blank space (spaces, tabs, U+3000) cut from both ends.
std::string_view trim_blank(std::string_view line);

// The three readers. Each requires valid UTF-8 of at most kDeckMaxBytes.
DeckListReading read_text_list(std::string_view text);
DeckListReading read_number_file(std::string_view text);
DeckListReading read_number_link(std::string_view text);

}  // namespace handodds

#endif  // HANDODDS_DECKLIST_LIST_BUILDER_H_
