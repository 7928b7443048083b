#ifndef HANDODDS_DEALER_PADDED_BUFFER_H_
#define HANDODDS_DEALER_PADDED_BUFFER_H_

// A buffer with a cache line of spare room on each side, for what a thread
// writes every opening: were another thread's data on the same line, the
// two threads would take turns at it and each deal at half speed.

#include <cstddef>
#include <vector>

namespace handodds {

template <typename T>
class PaddedBuffer {
 public:
  static constexpr size_t kPad = 64 / sizeof(T) + 1;

  PaddedBuffer(size_t n, T fill) : values_(n + 2 * kPad, fill), size_(n) {}
  template <typename It>
  PaddedBuffer(It first, It last) : PaddedBuffer(0, T{}) {
    values_.insert(values_.begin() + kPad, first, last);
    size_ = values_.size() - 2 * kPad;
  }

  T* data() { return values_.data() + kPad; }
  const T* data() const { return values_.data() + kPad; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  size_t size() const { return size_; }

 private:
  std::vector<T> values_;
  size_t size_;
};

}  // namespace handodds

#endif  // HANDODDS_DEALER_PADDED_BUFFER_H_
