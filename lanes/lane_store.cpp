/*
 * Keeps the lanes' values in one block of 32-bit words, cut into columns of count_ words each, and
 * converts a lane's hand between its columns and a HandState. The constructor cuts the block and,
 * in the held-card layout, marks the hands empty; hand() and set_hand() branch on the same
 * layout_, so that one reads back what the other wrote.
 */
#include "lanes/lane_store.h"

#include <algorithm>
#include <cstddef>

#include "check/dcheck.h"

namespace handodds {

LaneStore::LaneStore(int count, int layout)
    : count_(count),
      layout_(layout),
      storage_(static_cast<size_t>(count) *
               (2 + kMaxMaskWords + kTargetCounts)) {
  HANDODDS_DCHECK(count >= 0);
  HANDODDS_DCHECK(layout == kHeldCards ||
                  (layout >= 1 && layout <= kMaxMaskWords));
  uint32_t* next = storage_.data();
  auto column = [&] {
    uint32_t* c = next;
    next += count;
    return c;
  };
  columns_.state = column();
  columns_.info = column();
  for (uint32_t*& m : columns_.mask) m = column();
  for (uint32_t*& e : columns_.ended) e = column();
  // The vector's zeros already read as empty masks, but as held cards each zero byte would be card
  // 0.
  if (layout_ == kHeldCards) set_hands_fresh();
}

void LaneStore::set_hands_fresh() {
  for (int w = 0; w < 2; ++w) {
    std::fill(columns_.mask[w], columns_.mask[w] + count_, ~0u);
  }
}

HandState LaneStore::hand(int lane) const {
  HANDODDS_DCHECK(lane >= 0 && lane < count_);
  HandState h;
  h.info = columns_.info[lane];
  if (layout_ != kHeldCards) {
    for (int w = 0; w < kMaxMaskWords; ++w) h.mask[w] = columns_.mask[w][lane];
    return h;
  }
  for (int i = 0; i < 8; ++i) {
    const uint32_t card = (columns_.mask[i / 4][lane] >> (8 * (i % 4))) & 0xFF;
    // Card 37 sets bit 5 of mask word 1.
    if (card != kNoCard) h.mask[card / 32] |= 1u << (card % 32);
  }
  return h;
}

void LaneStore::set_hand(int lane, const HandState& hand) {
  HANDODDS_DCHECK(lane >= 0 && lane < count_);
  columns_.info[lane] = hand.info;
  if (layout_ != kHeldCards) {
    for (int w = 0; w < kMaxMaskWords; ++w) {
      columns_.mask[w][lane] = hand.mask[w];
    }
    return;
  }
  // The cards held in order of their index; any order serves, as only the
  // bytes after the cards held must be empty.
  uint32_t held[2] = {~0u, ~0u};
  // Counts the cards placed; held has eight bytes, so the hand must hold at most eight cards.
  int i = 0;
  for (uint32_t card = 0; card < 32u * kMaxMaskWords; ++card) {
    if (!(hand.mask[card / 32] >> (card % 32) & 1)) continue;
    const int at = 8 * (i % 4);
    // The byte starts as 0xFF, so it is cleared first: the sixth card (i = 5) goes into bits 8 to
    // 15 of held[1].
    held[i / 4] = (held[i / 4] & ~(0xFFu << at)) | card << at;
    ++i;
  }
  columns_.mask[0][lane] = held[0];
  columns_.mask[1][lane] = held[1];
}

TrialCounts LaneStore::counts(int lane) const {
  HANDODDS_DCHECK(lane >= 0 && lane < count_);
  TrialCounts c;
  for (int t = 0; t < kTargetCounts; ++t) c.ended[t] = columns_.ended[t][lane];
  return c;
}

}  // namespace handodds
