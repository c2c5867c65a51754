#pragma once
// A lock-free ring of samples for one producer thread and one consumer
// thread. Storage is allocated once, before either thread runs; read and
// write never lock, allocate or wait.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace velquor {

template <typename T>
class SpscRing {
public:
    explicit SpscRing(std::size_t minCapacity) {
        std::size_t size = 1;
        while (size < minCapacity) size <<= 1;
        data_.resize(size);
        mask_ = size - 1;
    }

    std::size_t capacity() const { return data_.size(); }
    std::size_t readable() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed); }
    std::size_t writable() const { return capacity() - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire)); }

    // Producer: writes up to count values; returns how many were written.
    std::size_t write(const T* values, std::size_t count) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t n = std::min(count, capacity() - (head - tail_.load(std::memory_order_acquire)));
        for (std::size_t i = 0; i < n; ++i) data_[(head + i) & mask_] = values[i];
        head_.store(head + n, std::memory_order_release);
        return n;
    }

    // Consumer: reads up to count values; returns how many were read.
    std::size_t read(T* values, std::size_t count) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t n = std::min(count, head_.load(std::memory_order_acquire) - tail);
        for (std::size_t i = 0; i < n; ++i) values[i] = data_[(tail + i) & mask_];
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }

private:
    std::vector<T> data_;
    std::size_t mask_ = 0;
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

}  // namespace velquor
