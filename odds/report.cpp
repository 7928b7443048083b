#include "odds/report.h"

#include "odds/percentage.h"

namespace handodds {
namespace {

struct Label {
  const char* shift_jis;
  const char* utf8;
};

// The second label starts with the katakana ニ, not the kanji numeral.
constexpr Label kLabels[kReportLines] = {
    {"\x91\xB6\x8D\xDD", "\xE5\xAD\x98\xE5\x9C\xA8"},  // 存在 present
    {"\x88\xEA\x96\x87", "\xE4\xB8\x80\xE6\x9E\x9A"},  // 一枚 one card
    {"\x83\x6A\x96\x87", "\xE3\x83\x8B\xE6\x9E\x9A"},  // ニ枚 two cards
    {"\x8E\x4F\x96\x87", "\xE4\xB8\x89\xE6\x9E\x9A"},  // 三枚 three cards
    {"\x8E\x6C\x96\x87", "\xE5\x9B\x9B\xE6\x9E\x9A"},  // 四枚 four cards
    {"\x8C\xDC\x96\x87", "\xE4\xBA\x94\xE6\x9E\x9A"},  // 五枚 five cards
    {"\x98\x5A\x96\x87", "\xE5\x85\xAD\xE6\x9E\x9A"},  // 六枚 six cards
};

}  // namespace

std::array<double, kReportLines> report_percentages(const BatchTallies& t) {
  std::array<double, kReportLines> p;
  p[0] = percentage(t.at_least_one, t.trial_count);
  for (int n = 0; n < 6; ++n)
    p[n + 1] = percentage(t.exactly[n], t.trial_count);
  return p;
}

const char* report_label(int line, LabelEncoding encoding) {
  return encoding == LabelEncoding::kShiftJis ? kLabels[line].shift_jis
                                              : kLabels[line].utf8;
}

std::string format_report_lines(
    const std::array<double, kReportLines>& percentages,
    LabelEncoding encoding) {
  std::string text;
  for (int line = 0; line < kReportLines; ++line) {
    text += report_label(line, encoding);
    text += format_percentage(percentages[line]);
    text += "%\n";
  }
  return text;
}

std::string format_report(const std::array<double, kReportLines>& percentages,
                          LabelEncoding encoding) {
  return "\n" + format_report_lines(percentages, encoding) + "\n";
}

std::string report_text(const BatchTallies& t) {
  return format_report(report_percentages(t), LabelEncoding::kShiftJis);
}

}  // namespace handodds
