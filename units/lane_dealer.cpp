/*
 * The units are looked up in the build's list from lane_units(), whose order alone ranks them. A
 * caller picks a unit, plan_deal() turns it and the deck into a layout, a held width and a group
 * size, and deal_lanes() hands that plan to the unit's own dealer. The plan carries the unit from
 * one step to the next; nothing is kept here between calls.
 */
#include <algorithm>

#include "check/dcheck.h"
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

DealPlan plan_deal(VectorUnit unit, int32_t deck_size, int32_t target_count,
                   int asked) {
  HANDODDS_DCHECK(batch_parameters_valid(deck_size, target_count));
  const LaneUnit* u = find_unit(unit);
  // The plain unit ends the list, so this second search finds an entry; plan.unit then names the
  // unit planned for, which may differ from the one passed in.
  if (u == nullptr) u = find_unit(VectorUnit::kPlain);
  DealPlan plan;
  plan.unit = u->unit;
  const int words = mask_words_for(deck_size);
  if (asked == kHeldCards) {
    plan.layout = kHeldCards;
  } else if (asked == 0) {
    // With kAvx512Facts, a one-word deck is narrow with one target card but stays in the mask with
    // two; a two-word deck with two goes by kHeldBytesMostTargets instead.
    const bool narrow =
        u->facts.held_bytes &&
        target_count <= (words == 1 ? u->facts.bytes_most_targets_in_a_word
                                    : kHeldBytesMostTargets);
    plan.layout =
        words > u->facts.most_mask_words || narrow ? kHeldCards : words;
  } else {
    plan.layout = std::clamp(asked, words, kMaxMaskWords);
  }
  // Tested apart from `narrow`, so cards held on request, or because the mask needs too many
  // words, get 8-bit lanes as well.
  if (plan.layout == kHeldCards && u->facts.held_bytes &&
      target_count <= kHeldBytesMostTargets) {
    plan.held = HeldWidth::k8;
  }
  plan.group = u->facts.lanes * kRegistersInterleaved;
  return plan;
}

void deal_lanes(const DealPlan& plan, const DeckRule& rule,
                const LaneColumns& columns, int first, int count,
                uint32_t values) {
  // A supported unit is in the list, so the look-up below cannot give null.
  HANDODDS_DCHECK(vector_unit_supported(plan.unit));
  HANDODDS_DCHECK(first >= 0 && count >= 0 && count % plan.group == 0);
  find_unit(plan.unit)->deal(plan, rule, columns, first, count, values);
}

}  // namespace handodds
