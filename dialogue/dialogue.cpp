#include "dialogue/dialogue.h"

#include <string>

#include "dialogue/texts.h"
#include "odds/report.h"
#include "rule/rule.h"

namespace handodds {
namespace {

// One of the four values the dialogue keeps from pass to pass.
struct Kept {
  int32_t value = 0;
  bool set = false;
};

// Drops the rest of the current input line, through its line feed.
void drop_line(ConsoleInput& in) {
  for (int c = in.get(); c != ConsoleInput::kEnd && c != '\n'; c = in.get()) {
  }
}

class Dialogue {
 public:
  Dialogue(ConsoleInput& in, ConsoleOutput& out) : in_(in), out_(out) {}

  // Writes `prompt` and reads the answer into `kept` until one is accepted.
  // `refusal` gives the notice for a value that is not allowed, or an empty
  // string. A lone sign keeps a value set before, as far as it is still
  // allowed. Returns false when the input ends first.
  template <typename Refusal>
  bool ask(const char* prompt, Kept& kept, Refusal refusal) {
    for (;;) {
      out_.write(prompt);
      if (out_.failed()) return false;
      int32_t answer = kept.value;
      const int result = read_integer(in_, answer);
      if (result < 0) return false;
      // After a failed read the offending byte is still next; white space
      // there means a sign stood alone, which keeps the earlier value.
      const bool lone_sign = result == 0 && is_answer_space(in_.peek());
      if (result == 0 && !(lone_sign && kept.set)) {
        drop_line(in_);
        out_.write(texts::kNotANumberNotice);
        continue;
      }
      const std::string notice = refusal(answer);
      if (!notice.empty()) {
        drop_line(in_);
        out_.write(notice);
        continue;
      }
      kept.value = answer;
      kept.set = true;
      return true;
    }
  }

  // One pass; false when the program is to end.
  bool pass(RandomSource& rng, const DialogueHooks& hooks) {
    auto deck_refusal = [](int32_t n) -> std::string {
      return deck_size_allowed(n) ? "" : texts::kDeckSizeNotice;
    };
    auto target_refusal = [this](int32_t k) -> std::string {
      if (target_count_allowed(deck_.value, k)) return "";
      return texts::kTargetCountNoticeBefore +
             std::to_string(min_target_count(deck_.value)) +
             texts::kTargetCountNoticeAfter;
    };
    auto trial_refusal = [](int32_t t) -> std::string {
      return t != 0 ? "" : texts::kTrialCountNotice;
    };
    auto any = [](int32_t) { return std::string(); };

    if (!ask(texts::kDeckSizePrompt, deck_, deck_refusal)) return false;
    if (!ask(texts::kTargetCountPrompt, target_, target_refusal)) return false;
    if (!ask(texts::kTrialCountPrompt, trials_, trial_refusal)) return false;
    out_.write(texts::kWaitNotice);
    if (out_.failed()) return false;
    rng.seed(hooks.clock());
    const BatchTallies tallies =
        hooks.batch(deck_.value, target_.value, trials_.value, rng);
    print_report(tallies, out_);
    if (!ask(texts::kRepeatQuestion, repeat_, any)) return false;
    return repeat_.value < 1;
  }

 private:
  ConsoleInput& in_;
  ConsoleOutput& out_;
  Kept deck_;
  Kept target_;
  Kept trials_;
  Kept repeat_{0, true};
};

}  // namespace

void print_report(const BatchTallies& t, ConsoleOutput& out) {
  out.write(report_text(t));
}

int run_dialogue(ConsoleInput& in, ConsoleOutput& out, RandomSource& rng,
                 const DialogueHooks& hooks) {
  Dialogue dialogue(in, out);
  while (dialogue.pass(rng, hooks)) {
  }
  out.flush();
  return out.failed() ? kExitOutputLost : 0;
}

}  // namespace handodds
