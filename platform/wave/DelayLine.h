#pragma once
// A delay line for device models: push one sample, read any earlier one.

#include <cstddef>
#include <vector>

namespace velquor {

class DelayLine {
public:
    // Long enough for delays of 0..maxDelay samples.
    explicit DelayLine(int maxDelay) {
        std::size_t size = 1;
        while (size < static_cast<std::size_t>(maxDelay) + 1) size <<= 1;
        buffer_.assign(size, 0.0);
        mask_ = size - 1;
    }
    void push(double x) { buffer_[pos_++ & mask_] = x; }
    // The value pushed `delay` pushes before the last one.
    double tap(int delay) const { return buffer_[(pos_ - 1 - static_cast<std::size_t>(delay)) & mask_]; }

private:
    std::vector<double> buffer_;
    std::size_t mask_ = 0;
    std::size_t pos_ = 0;
};

}  // namespace velquor
