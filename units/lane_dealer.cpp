/*
 * Plans how a deck is dealt on a vector unit and passes the dealing to that unit's function, found
 * in the build's list of units. The lanes' state lives in LaneStore, a column for each field,
 * which turns single lanes into HandState and back. The plan's layout must be the one the store
 * was made with, as it decides whether the mask columns hold mask words or the cards held, one a
 * byte.
 */
#include "kernel/lane_dealer.h"

#include <algorithm>
#include <cstddef>

#include "units/lane_units.h"

namespace handodds {

namespace {

// The unit's entry in this build's list; null when the build lacks it.
const LaneUnit* find_unit(VectorUnit unit) {
  int count = 0;
  const LaneUnit* units = lane_units(count);
  for (int i = 0; i < count; ++i) {
    if (units[i].unit == unit) return &units[i];
  }
  return nullptr;
}

}  // namespace

bool vector_unit_supported(VectorUnit unit) {
  const LaneUnit* u = find_unit(unit);
  return u != nullptr && u->cpu_runs_it();
}

// The first entry the CPU runs wins, so the order of lane_units() decides which unit counts as
// best.
VectorUnit best_vector_unit() {
  int count = 0;
  const LaneUnit* units = lane_units(count);
  for (int i = 0; i < count; ++i) {
    if (units[i].cpu_runs_it()) return units[i].unit;
  }
  return VectorUnit::kPlain;
}

std::vector<VectorUnit> supported_vector_units() {
  std::vector<VectorUnit> supported;
  int count = 0;
  const LaneUnit* units = lane_units(count);
  for (int i = 0; i < count; ++i) {
    if (units[i].cpu_runs_it()) supported.push_back(units[i].unit);
  }
  return supported;
}

std::vector<VectorUnit> built_vector_units() {
  std::vector<VectorUnit> built;
  int count = 0;
  const LaneUnit* units = lane_units(count);
  for (int i = 0; i < count; ++i) built.push_back(units[i].unit);
  return built;
}

const char* vector_unit_name(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kPlain:
      return "plain";
    case VectorUnit::kAvx2:
      return "avx2";
    case VectorUnit::kAvx512f:
      return "avx512f";
    case VectorUnit::kAvx512:
      return "avx512";
    case VectorUnit::kSse41:
      return "sse4.1";
    case VectorUnit::kNeon:
      return "neon";
    case VectorUnit::kSimd128:
      return "simd128";
  }
  return "plain";
}

LaneStore::LaneStore(int count, int layout)
    : count_(count),
      layout_(layout),
      storage_(static_cast<size_t>(count) *
               (2 + kMaxMaskWords + kTargetCounts)) {
  // One allocation is cut into columns of `count` words; the 2 in its size is for state and info.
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

// An empty byte is all ones. Left at zero, the bytes would read as card 0 held eight times.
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
  for (int i = 0; i < 8; ++i) {
    // Byte i % 4 of word i / 4 is the i-th card held; card 37 then sets bit 5 of mask word 1.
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
  int i = 0;
  for (uint32_t card = 0; card < 32u * kMaxMaskWords; ++card) {
    if (!(hand.mask[card / 32] >> (card % 32) & 1)) continue;
    const int at = 8 * (i % 4);
    // The hand may hold eight cards at most, the bytes there are. The fifth (i = 4) goes to the
    // low byte of held[1]: card 37 makes that word 0xFFFFFF25.
    held[i / 4] = (held[i / 4] & ~(0xFFu << at)) | card << at;
    ++i;
  }
  columns_.mask[0][lane] = held[0];
  columns_.mask[1][lane] = held[1];
}

TrialCounts LaneStore::counts(int lane) const {
  TrialCounts c;
  for (int t = 0; t < kTargetCounts; ++t) c.ended[t] = columns_.ended[t][lane];
  return c;
}

DealPlan plan_deal(VectorUnit unit, int32_t deck_size, int32_t target_count,
                   int asked) {
  const LaneUnit* u = find_unit(unit);
  // A unit the build lacks becomes the plain one, so plan.unit can differ from the unit asked for.
  if (u == nullptr) u = find_unit(VectorUnit::kPlain);
  DealPlan plan;
  plan.unit = u->unit;
  const int words = mask_words_for(deck_size);
  if (asked == kHeldCards) {
    plan.layout = kHeldCards;
  } else if (asked == 0) {
    // With kAvx512Facts, a deck of one mask word goes to the cards held with one target card, but
    // stays in the mask with two.
    const bool narrow =
        u->facts.held_bytes &&
        target_count <= (words == 1 ? u->facts.bytes_most_targets_in_a_word
                                    : kHeldBytesMostTargets);
    plan.layout =
        words > u->facts.most_mask_words || narrow ? kHeldCards : words;
  } else {
    // A layout too small for the deck is raised: 1 asked for a deck of two mask words gives 2.
    plan.layout = std::clamp(asked, words, kMaxMaskWords);
  }
  if (plan.layout == kHeldCards && u->facts.held_bytes &&
      target_count <= kHeldBytesMostTargets) {
    plan.held = HeldWidth::k8;
  }
  plan.group = u->facts.lanes * registers_interleaved(plan.layout);
  return plan;
}

void deal_lanes(const DealPlan& plan, const DeckRule& rule,
                const LaneColumns& columns, int first, int count,
                uint32_t values) {
  // The unit must be in the build's list, as plan_deal() ensures; whether the CPU runs it is left
  // to the caller.
  find_unit(plan.unit)->deal(plan, rule, columns, first, count, values);
}

}  // namespace handodds
