/*
 * Serves filtered bytes from a stream or from memory and parses integers out of them.
 * read_integer() draws on get(), which hands out a put-back byte first and otherwise walks the
 * block that fetch() refills. Once ended_ is set, nothing more is fetched.
 */
#include "console/console_input.h"

#include <algorithm>
#include <cstring>

namespace handodds {
namespace {

constexpr int kCtrlZ = 26;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

ConsoleInput::ConsoleInput(NativeStream stream,
                           ConsoleOutput* flush_before_fetch)
    : stream_(stream), flush_before_fetch_(flush_before_fetch) {}

ConsoleInput::ConsoleInput(std::string_view bytes)
    : memory_(bytes), from_memory_(true) {}

int ConsoleInput::get() {
  if (put_back_ != kEnd) {
    const int c = put_back_;
    put_back_ = kEnd;
    return c;
  }
  for (;;) {
    if (ended_) return kEnd;
    if (pos_ == size_ && !fetch()) {
      // A console can deliver more after an end of file, so the end is latched.
      ended_ = true;
      return kEnd;
    }
    const int c = block_[pos_++];
    if (c == '\r') continue;
    if (c == kCtrlZ) {
      ended_ = true;
      return kEnd;
    }
    return c;
  }
}

void ConsoleInput::unget(int c) {
  if (c != kEnd) put_back_ = c;
}

bool ConsoleInput::fetch() {
  pos_ = 0;
  size_ = 0;
  if (from_memory_) {
    if (memory_.empty()) return false;
    size_ = std::min(memory_.size(), kBlockSize);
    std::memcpy(block_, memory_.data(), size_);
    memory_.remove_prefix(size_);
    return true;
  }
  if (flush_before_fetch_ != nullptr) flush_before_fetch_->flush();
  // The end of the input and an input that failed both end it.
  size_ = read_stream(stream_, block_, kBlockSize);
  return size_ > 0;
}

int read_integer(ConsoleInput& in, int32_t& value) {
  int c = in.get();
  while (is_answer_space(c)) c = in.get();
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = in.get();
  }
  if (!is_digit(c)) {
    if (c == ConsoleInput::kEnd) return -1;
    // Only the byte after the sign goes back, so "- 5" gives 0 here and the next call skips the
    // space and reads 5.
    in.unget(c);
    return 0;
  }
  // Every digit is taken; the magnitude stops growing once it is past what
  // an int32_t can hold, so the value is clamped.
  constexpr uint64_t kCap = uint64_t{1} << 31;
  uint64_t magnitude = 0;
  while (is_digit(c)) {
    // At most 2^31 before this step, so ten times it plus 9 cannot overflow 64 bits.
    magnitude = std::min(kCap, magnitude * 10 + static_cast<uint64_t>(c - '0'));
    c = in.get();
  }
  in.unget(c);
  if (negative) {
    // Negated in 64 bits because +2^31 does not fit an int32_t: that magnitude gives -2147483648
    // here but 2147483647 below.
    value = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  } else {
    value = static_cast<int32_t>(std::min(magnitude, kCap - 1));
  }
  return 1;
}

}  // namespace handodds
