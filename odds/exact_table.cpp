#include "odds/exact_table.h"

#include "odds/percentage.h"
#include "rule/rule.h"

namespace handodds {

ExactRow exact_row(int32_t deck, int32_t targets) {
  ExactRow row;
  row.targets = targets;
  row.odds = exact_odds(deck, targets);
  row.percentages = exact_percentages(row.odds);
  return row;
}

bool prints_as_certain(double percentage) {
  static const std::string certain = format_percentage(100.0);
  return format_percentage(percentage) == certain;
}

// A deck of n cards prints as certain at n - 6 target cards at the latest
// (a hand without target cards then holds the extra-draw card and draws
// three of them), so the table never reaches the last allowed count; the
// bound is there all the same.
std::vector<ExactRow> exact_table(int32_t deck) {
  std::vector<ExactRow> rows;
  for (int32_t targets = min_target_count(deck); targets <= kMaxTargetCount;
       ++targets) {
    rows.push_back(exact_row(deck, targets));
    if (prints_as_certain(rows.back().percentages[0])) break;
  }
  return rows;
}

}  // namespace handodds
