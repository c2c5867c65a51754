#pragma once
// Streaming convolution of a signal with a fixed impulse response, without
// added delay: out[t] = sum over j of response[j] * in[t - j], input before
// the first sample counting as 0.
//
// The first block of the response is applied directly, sample by sample; the
// rest by uniformly partitioned FFT convolution (overlap-save, blocks of B
// samples, transforms of 2B points with ComplexFFT): the contribution of the
// later blocks to the next B outputs depends only on input already complete,
// so it is computed once per B samples. The cost per sample grows with
// length / B instead of with the length, so a response of seconds runs many
// times faster than real time.
//
// A response that starts with a whole block of zeros (a delayed response)
// skips the direct head.
//
// One instance serves one stream on one thread.

#include <cstddef>
#include <vector>

#include "core/shared/SharedTypes.h"

namespace velquor {

class PartitionedConvolver {
public:
    // An empty response gives silence. `blockOrder` 0 chooses B from the length.
    explicit PartitionedConvolver(std::vector<double> response, int blockOrder = 0);

    // Any number of samples per call; in and out may be the same array.
    void process(const double* in, double* out, std::size_t n);
    // Forgets the input so far, as if the stream started again.
    void reset();

    std::size_t blockSize() const { return block_; }
    std::size_t partitions() const { return tails_.size() + 1; }

private:
    void completeBlock();

    std::size_t block_ = 0;
    int fftOrder_ = 0;
    std::vector<double> reversedHead_;           // response[B-1..0]
    bool headIsZero_ = false;
    std::vector<std::vector<ComplexValue>> tails_;  // spectra of the later blocks, 1-based, 2B points
    std::vector<std::vector<ComplexValue>> history_;  // spectra of the recent input pairs, newest at `newest_`
    std::size_t newest_ = 0;
    std::vector<double> input_;                  // the last complete input block, then the one being filled
    std::vector<double> pending_;                // the later blocks' share of the outputs of this block
    std::size_t position_ = 0;                   // samples of the current block
    std::vector<ComplexValue> work_;
};

}  // namespace velquor
