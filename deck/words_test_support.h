#ifndef HANDODDS_DECK_WORDS_TEST_SUPPORT_H_
#define HANDODDS_DECK_WORDS_TEST_SUPPORT_H_

// For the tests of the tables of words (the description's and the deck
// list's refusals), which both fill their sentences by fill_words().

#include <string>
#include <vector>

namespace handodds {

// The keys between braces in `text`, and whether every brace is one of a
// pair around a key.
inline bool placeholders(const std::string& text,
                         std::vector<std::string>& keys) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '}') return false;
    if (text[at] != '{') continue;
    const size_t close = text.find('}', at);
    if (close == std::string::npos) return false;
    keys.push_back(text.substr(at + 1, close - at - 1));
    at = close;
  }
  return true;
}

}  // namespace handodds

#endif  // HANDODDS_DECK_WORDS_TEST_SUPPORT_H_
