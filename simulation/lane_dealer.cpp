/*
 * Picks the dealing routine for a vector unit and keeps the state of many trials side by side, one
 * lane each. LaneStore cuts a single buffer into columns, and deal_lanes passes such columns to
 * the routine for the chosen unit. Between those calls, hand and set_hand translate one lane to
 * and from a HandState, whose mask has one bit per card.
 */
#include "simulation/lane_dealer.h"

#include <algorithm>
#include <cstddef>

namespace handodds {

// On other compilers or processors the vector cases are compiled out, so those units fall to the
// default and only kNone is supported.
bool vector_unit_supported(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kNone:
      return true;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    case VectorUnit::kAvx2:
      return __builtin_cpu_supports("avx2");
    case VectorUnit::kAvx512:
      return __builtin_cpu_supports("avx512f");
    case VectorUnit::kAvx512Vbmi2:
      return __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vbmi2");
#endif
    default:
      return false;
  }
}

VectorUnit best_vector_unit() {
  // Ordered from most to least demanding, since the first supported unit wins.
  for (VectorUnit unit :
       {VectorUnit::kAvx512Vbmi2, VectorUnit::kAvx512, VectorUnit::kAvx2}) {
    if (vector_unit_supported(unit)) return unit;
  }
  return VectorUnit::kNone;
}

LaneStore::LaneStore(int count, int layout)
    : count_(count),
      layout_(layout),
      storage_(static_cast<size_t>(count) * (2 + kMaxMaskWords + 7)) {
  // Each column takes the next count words, so a lane's entry has the same index in all of them.
  // The columns taken must add up to the size given to storage_.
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
  if (layout_ == kHeldCards) set_hands_fresh();
}

// All ones makes each of the eight card bytes in the first two mask words empty.
void LaneStore::set_hands_fresh() {
  for (int w = 0; w < 2; ++w) {
    std::fill(columns_.mask[w], columns_.mask[w] + count_, ~0u);
  }
}

HandState LaneStore::hand(int lane) const {
  HandState h;
  h.info = columns_.info[lane];
  if (layout_ != kHeldCards) {
    for (int w = 0; w < kMaxMaskWords; ++w) h.mask[w] = columns_.mask[w][lane];
    return h;
  }
  // Slot 5 is bits 8 to 15 of word 1; card 37 there sets bit 5 of h.mask[1].
  for (int i = 0; i < 8; ++i) {
    const uint32_t card = (columns_.mask[i / 4][lane] >> (8 * (i % 4))) & 0xFF;
    if (card != kNoCard) h.mask[card / 32] |= 1u << (card % 32);
  }
  return h;
}

void LaneStore::set_hand(int lane, const HandState& hand) {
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
  // Counts the cards placed; held has room for eight at most.
  int i = 0;
  for (uint32_t card = 0; card < 32u * kMaxMaskWords; ++card) {
    if (!(hand.mask[card / 32] >> (card % 32) & 1)) continue;
    const int at = 8 * (i % 4);
    // The byte starts as 0xFF, so it must be cleared before the card is or-ed in.
    held[i / 4] = (held[i / 4] & ~(0xFFu << at)) | card << at;
    ++i;
  }
  columns_.mask[0][lane] = held[0];
  columns_.mask[1][lane] = held[1];
}

TrialCounts LaneStore::counts(int lane) const {
  TrialCounts c;
  for (int t = 0; t < 7; ++t) c.ended[t] = columns_.ended[t][lane];
  return c;
}

int lane_group_size(VectorUnit unit, int layout) {
  int lanes = 1;
  switch (unit) {
    case VectorUnit::kAvx512:
    case VectorUnit::kAvx512Vbmi2:
      lanes = 16;
      break;
    case VectorUnit::kAvx2:
      lanes = 8;
      break;
    case VectorUnit::kNone:
      break;
  }
  // With 16 lanes and two registers interleaved, a group is 32 lanes.
  return lanes * registers_interleaved(layout);
}

void deal_lanes(VectorUnit unit, int layout, const DeckRule& rule,
                const LaneColumns& columns, int first, int count,
                uint32_t values) {
  // The unit is taken as given, with no check of the CPU here.
  switch (unit) {
    case VectorUnit::kAvx512Vbmi2:
      return deal_lanes_avx512_vbmi2(layout, rule, columns, first, count,
                                     values);
    case VectorUnit::kAvx512:
      return deal_lanes_avx512(layout, rule, columns, first, count, values);
    case VectorUnit::kAvx2:
      return deal_lanes_avx2(layout, rule, columns, first, count, values);
    default:
      return deal_lanes_plain(layout, rule, columns, first, count, values);
  }
}

}  // namespace handodds
