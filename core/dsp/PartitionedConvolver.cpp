#include "core/dsp/PartitionedConvolver.h"

#include <algorithm>
#include <cmath>

#include "platform/math/ComplexFFT.h"

namespace velquor {

namespace {

constexpr std::size_t MinBlock = 64;
constexpr std::size_t MaxBlock = 1024;

// About the square root of the length: the direct head and the transforms then cost alike.
std::size_t ChooseBlock(std::size_t length, int blockOrder) {
    if (blockOrder > 0) return std::size_t{1} << std::min(blockOrder, MaxFftOrder - 1);
    std::size_t block = MinBlock;
    while (block < MaxBlock && block * block < length) block <<= 1;
    return block;
}

// Four sums side by side, so that the products can run in parallel.
double Dot(const double* a, const double* b, std::size_t n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i) s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

int Log2(std::size_t n) {
    int order = 0;
    while ((std::size_t{1} << order) < n) ++order;
    return order;
}

}  // namespace

PartitionedConvolver::PartitionedConvolver(std::vector<double> response, int blockOrder) {
    if (response.empty()) return;
    block_ = ChooseBlock(response.size(), blockOrder);
    fftOrder_ = Log2(2 * block_);
    const std::size_t points = 2 * block_;
    reversedHead_.assign(block_, 0.0);
    std::copy_n(response.begin(), std::min(block_, response.size()), reversedHead_.rbegin());
    headIsZero_ = std::all_of(reversedHead_.begin(), reversedHead_.end(), [](double v) { return v == 0; });
    for (std::size_t start = block_; start < response.size(); start += block_) {
        std::vector<ComplexValue> spectrum(points + 1);
        const std::size_t count = std::min(block_, response.size() - start);
        for (std::size_t j = 0; j < count; ++j) spectrum[1 + j].Re = response[start + j];
        ComplexFFT(spectrum.data(), fftOrder_);
        tails_.push_back(std::move(spectrum));
    }
    history_.assign(tails_.size(), std::vector<ComplexValue>(points + 1));
    input_.assign(points, 0.0);
    pending_.assign(block_, 0.0);
    work_.assign(points + 1, ComplexValue{});
}

void PartitionedConvolver::reset() {
    std::fill(input_.begin(), input_.end(), 0.0);
    std::fill(pending_.begin(), pending_.end(), 0.0);
    for (auto& spectrum : history_) std::fill(spectrum.begin(), spectrum.end(), ComplexValue{});
    newest_ = 0;
    position_ = 0;
}

void PartitionedConvolver::process(const double* in, double* out, std::size_t n) {
    if (block_ == 0) {
        std::fill_n(out, n, 0.0);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t p = position_;
        input_[block_ + p] = in[i];
        // The head: input t - B + 1 .. t against response B - 1 .. 0.
        out[i] = headIsZero_ ? pending_[p] : pending_[p] + Dot(reversedHead_.data(), input_.data() + p + 1, block_);
        if (++position_ == block_) completeBlock();
    }
}

// Overlap-save: the transform of the last two input blocks, times the
// spectrum of response block q, gives in its second half block q's share of
// the outputs q blocks later. Real signals have Hermitian spectra, so only
// bins 0..B are accumulated and the rest mirrored.
void PartitionedConvolver::completeBlock() {
    position_ = 0;
    if (!tails_.empty()) {
        const std::size_t count = history_.size();
        newest_ = (newest_ + 1) % count;
        std::vector<ComplexValue>& spectrum = history_[newest_];
        for (std::size_t j = 0; j < 2 * block_; ++j) spectrum[1 + j] = {input_[j], 0.0};
        ComplexFFT(spectrum.data(), fftOrder_);

        std::fill(work_.begin(), work_.end(), ComplexValue{});
        for (std::size_t q = 0; q < count; ++q) {
            const std::vector<ComplexValue>& x = history_[(newest_ + count - q) % count];
            const std::vector<ComplexValue>& h = tails_[q];
            for (std::size_t k = 1; k <= block_ + 1; ++k) {
                work_[k].Re += x[k].Re * h[k].Re - x[k].Im * h[k].Im;
                work_[k].Im += x[k].Re * h[k].Im + x[k].Im * h[k].Re;
            }
        }
        const std::size_t points = 2 * block_;
        for (std::size_t k = block_ + 2; k <= points; ++k) {
            const ComplexValue& mirror = work_[points + 2 - k];
            work_[k] = {mirror.Re, -mirror.Im};
        }
        InverseComplexFFT(work_.data(), fftOrder_);
        for (std::size_t j = 0; j < block_; ++j) pending_[j] = work_[1 + block_ + j].Re;
    }
    std::copy(input_.begin() + static_cast<std::ptrdiff_t>(block_), input_.end(), input_.begin());
}

}  // namespace velquor
