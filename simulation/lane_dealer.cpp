#include "simulation/lane_dealer.h"

#include <cstddef>

namespace handodds {

bool vector_unit_supported(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kNone:
      return true;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    case VectorUnit::kAvx2:
      return __builtin_cpu_supports("avx2");
    case VectorUnit::kAvx512:
      return __builtin_cpu_supports("avx512f");
#endif
    default:
      return false;
  }
}

VectorUnit best_vector_unit() {
  for (VectorUnit unit : {VectorUnit::kAvx512, VectorUnit::kAvx2}) {
    if (vector_unit_supported(unit)) return unit;
  }
  return VectorUnit::kNone;
}

LaneStore::LaneStore(int count)
    : count_(count),
      storage_(static_cast<size_t>(count) * (2 + kMaxMaskWords + 7)) {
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
}

HandState LaneStore::hand(int lane) const {
  HandState h;
  h.info = columns_.info[lane];
  for (int w = 0; w < kMaxMaskWords; ++w) h.mask[w] = columns_.mask[w][lane];
  return h;
}

void LaneStore::set_hand(int lane, const HandState& hand) {
  columns_.info[lane] = hand.info;
  for (int w = 0; w < kMaxMaskWords; ++w) columns_.mask[w][lane] = hand.mask[w];
}

TrialCounts LaneStore::counts(int lane) const {
  TrialCounts c;
  for (int t = 0; t < 7; ++t) c.ended[t] = columns_.ended[t][lane];
  return c;
}

int lane_group_size(VectorUnit unit, int mask_words) {
  const int lanes = unit == VectorUnit::kAvx512 ? 16
                    : unit == VectorUnit::kAvx2 ? 8
                                                : 1;
  return lanes * registers_interleaved(mask_words);
}

void deal_lanes(VectorUnit unit, int mask_words, const DeckRule& rule,
                const LaneColumns& columns, int first, int count,
                uint32_t values) {
  switch (unit) {
    case VectorUnit::kAvx512:
      return deal_lanes_avx512(mask_words, rule, columns, first, count, values);
    case VectorUnit::kAvx2:
      return deal_lanes_avx2(mask_words, rule, columns, first, count, values);
    default:
      return deal_lanes_plain(mask_words, rule, columns, first, count, values);
  }
}

}  // namespace handodds
