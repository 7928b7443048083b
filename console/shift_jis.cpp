#include "console/shift_jis.h"

namespace handodds {

void ShiftJisSplitter::split(std::string_view piece, std::string& out) {
  if (piece.empty()) return;
  if (holding_) {
    out += held_;
    out += piece.front();
    piece.remove_prefix(1);
    holding_ = false;
  }
  // Walk character by character: a trail byte can look like a lead byte, so
  // only a walk from a known boundary tells whether the last byte is a lead.
  size_t at = 0;
  while (at < piece.size()) {
    const bool lead =
        is_shift_jis_lead_byte(static_cast<unsigned char>(piece[at]));
    if (lead && at + 1 == piece.size()) {
      holding_ = true;
      held_ = piece[at];
      break;
    }
    at += lead ? 2 : 1;
  }
  out.append(piece.data(), holding_ ? piece.size() - 1 : piece.size());
}

}  // namespace handodds
