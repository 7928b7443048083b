#ifndef HANDODDS_CONSOLE_SHIFT_JIS_H_
#define HANDODDS_CONSOLE_SHIFT_JIS_H_

#include <string>
#include <string_view>

namespace handodds {

// True for a byte that begins a double-byte character of Shift-JIS (code
// page 932); any byte may follow it as the second half. Every other byte is a
// character of its own.
inline bool is_shift_jis_lead_byte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Cuts Shift-JIS text that arrives in pieces of any size into pieces of whole
// characters, so that each can be converted to another encoding on its own: a
// piece may end between the two bytes of a character when a 512-byte block
// fills up.
class ShiftJisSplitter {
 public:
  // Appends to `out` the byte held from the piece before, if any, and the
  // bytes of `piece`, holding back a lead byte at its end whose second byte
  // is still to come.
  void split(std::string_view piece, std::string& out);
  // True while a lead byte waits for its second byte.
  bool holding() const { return holding_; }

 private:
  bool holding_ = false;
  char held_ = 0;
};

}  // namespace handodds

#endif  // HANDODDS_CONSOLE_SHIFT_JIS_H_
