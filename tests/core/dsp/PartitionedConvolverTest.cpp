#include "core/dsp/PartitionedConvolver.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace velquor {
namespace {

std::vector<double> Noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v) x = value(random);
    return v;
}

std::vector<double> DirectConvolution(const std::vector<double>& h, const std::vector<double>& x) {
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t t = 0; t < x.size(); ++t)
        for (std::size_t j = 0; j < h.size() && j <= t; ++j) y[t] += h[j] * x[t - j];
    return y;
}

struct ConvolutionCase {
    std::size_t responseLength;
    int blockOrder;  // 0: chosen from the length
    std::size_t chunk;  // samples per call
    std::size_t delay = 0;  // leading zeros of the response
};

class PartitionedConvolverTest : public ::testing::TestWithParam<ConvolutionCase> {};

// Against the direct sum, over several blocks, with calls that cut blocks anywhere.
TEST_P(PartitionedConvolverTest, MatchesTheDirectSumWithoutDelay) {
    const ConvolutionCase c = GetParam();
    std::vector<double> h = Noise(c.responseLength, 1);
    std::fill_n(h.begin(), c.delay, 0.0);
    const std::vector<double> x = Noise(c.responseLength * 2 + 3000, 2);
    const std::vector<double> expected = DirectConvolution(h, x);

    PartitionedConvolver convolver(h, c.blockOrder);
    std::vector<double> y(x.size());
    for (std::size_t done = 0; done < x.size(); done += c.chunk)
        convolver.process(x.data() + done, y.data() + done, std::min(c.chunk, x.size() - done));
    double worst = 0;
    for (std::size_t t = 0; t < x.size(); ++t) worst = std::max(worst, std::fabs(y[t] - expected[t]));
    // Each output sums up to a few thousand products of magnitude <= 1.
    EXPECT_LT(worst, 1e-10) << "block " << convolver.blockSize() << ", partitions " << convolver.partitions();
}

INSTANTIATE_TEST_SUITE_P(Lengths, PartitionedConvolverTest,
                         ::testing::Values(ConvolutionCase{1, 0, 512},      // a gain: the head alone
                                           ConvolutionCase{64, 0, 1},       // exactly one block
                                           ConvolutionCase{65, 0, 100},     // one sample into the second block
                                           ConvolutionCase{1000, 6, 37},    // many partitions
                                           ConvolutionCase{5000, 0, 512},   // the block chosen from the length
                                           ConvolutionCase{3000, 8, 4096},  // calls longer than a block
                                           ConvolutionCase{3000, 8, 100, 600}));  // a head of zeros is skipped

TEST(PartitionedConvolver, ResetForgetsThePastAndAnEmptyResponseIsSilent) {
    const std::vector<double> h = Noise(700, 3);
    const std::vector<double> x = Noise(2000, 4);
    PartitionedConvolver convolver(h, 6);
    std::vector<double> first(x.size()), second(x.size());
    convolver.process(x.data(), first.data(), x.size());
    convolver.reset();
    convolver.process(x.data(), second.data(), x.size());
    EXPECT_EQ(first, second);

    PartitionedConvolver empty({});
    std::vector<double> y(10, 5.0);
    empty.process(x.data(), y.data(), y.size());
    EXPECT_EQ(y, std::vector<double>(10, 0.0));
}

}  // namespace
}  // namespace velquor
