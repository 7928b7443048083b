/*
 * Settles which vector unit and how many threads the engine uses, from two optional strings laid
 * over a set of defaults. The environment is read in one function, which passes the strings and
 * the build's units to choose_engine, so the decision itself depends on its arguments alone. Each
 * string is judged separately: an accepted one overwrites its option and sets its flag, a refused
 * one leaves the default and adds a notice.
 */
#include "batch/engine_choice.h"

#include <cstdio>
#include <cstdlib>

namespace handodds {
namespace {

// Handles ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Only the given text is lowered, so `name` must already be in lower case. The size is checked
// before each byte is read, and the last comparison refuses extra text: "avx22" matches all of
// "avx2" but still has a byte left.
bool same_name(const std::string& given, const char* name) {
  size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (i == given.size() || lower(given[i]) != name[i]) return false;
  }
  return i == given.size();
}

// The value as it can be shown on a line of its own: quoted, printable
// ASCII kept, every other byte as \xNN, and cut short when long, so that
// no value can move the cursor, sound the bell or fill the screen.
std::string shown(const std::string& value) {
  // Counts bytes of the value, not characters shown: forty escaped bytes take 160 characters.
  constexpr size_t kLongest = 40;
  std::string s = "\"";
  for (size_t i = 0; i < value.size() && i < kLongest; ++i) {
    // Without the cast, a byte of 0x80 or more could be negative where char is signed, and would
    // print as more than two hex digits.
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      s += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    }
  }
  if (value.size() > kLongest) s += "...";
  return s + "\"";
}

// Words the default for a notice: a setting below 2, such as 0, is reported as one thread.
int threads_used(int threads) { return threads < 2 ? 1 : threads; }

// The threads a value names: a whole number from 1 to kMostThreads written
// in plain digits without a leading zero, else 0.
int threads_named(const std::string& given) {
  // Three digits at most keep n within 999, so the sum below cannot overflow however long the
  // value is. 0 can stand for a refusal because no accepted value is 0.
  if (given.empty() || given.size() > 3 || given[0] == '0') return 0;
  int n = 0;
  for (char c : given) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= kMostThreads ? n : 0;
}

}  // namespace

EngineChoice choose_engine(const char* vector, const char* threads,
                           const std::vector<BuiltUnit>& units,
                           const LaneEngineOptions& defaults) {
  EngineChoice choice;
  choice.options = defaults;
  if (vector != nullptr && vector[0] != '\0') {
    const std::string given = vector;
    const BuiltUnit* named = nullptr;
    for (const BuiltUnit& u : units) {
      if (same_name(given, vector_unit_name(u.unit))) named = &u;
    }
    const std::string ignored =
        std::string(kVectorVariable) + "=" + shown(given) + " ignored: ";
    // Names the default unit because a refused value leaves options.vector as it was.
    const std::string used =
        std::string("; using ") + vector_unit_name(defaults.vector);
    if (named == nullptr) {
      std::string names;
      for (const BuiltUnit& u : units) {
        names +=
            std::string(names.empty() ? "" : ", ") + vector_unit_name(u.unit);
      }
      // The list keeps the order of `units`, best first.
      choice.notices.push_back(ignored + "this build's vector units are " +
                               names + used);
    } else if (!named->runs) {
      choice.notices.push_back(ignored + "this processor cannot run " +
                               vector_unit_name(named->unit) + used);
    } else {
      choice.options.vector = named->unit;
      choice.vector_chosen = true;
    }
  }
  // Judged whatever became of the unit, so one call can give two notices, the unit's first.
  if (threads != nullptr && threads[0] != '\0') {
    const std::string given = threads;
    const int named = threads_named(given);
    if (named != 0) {
      choice.options.threads = named;
      choice.threads_chosen = true;
    } else {
      choice.notices.push_back(
          std::string(kThreadsVariable) + "=" + shown(given) +
          " ignored: the threads are 1 to " + std::to_string(kMostThreads) +
          "; using " + std::to_string(threads_used(defaults.threads)));
    }
  }
  return choice;
}

EngineChoice engine_choice_from_environment() {
  std::vector<BuiltUnit> units;
  for (VectorUnit u : built_vector_units()) {
    units.push_back({u, vector_unit_supported(u)});
  }
  // getenv gives null for a variable that is not set, which choose_engine treats like an empty
  // one.
  return choose_engine(std::getenv(kVectorVariable),
                       std::getenv(kThreadsVariable), units,
                       default_lane_options());
}

}  // namespace handodds
