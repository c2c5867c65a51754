#pragma once
// The Hadamard transform of one period in transform order.
//
// With H[u] = sum over c of (-1)^popcount(u & c) * x[c], the result is
// D[u] = H[0] - H[u]: twice the sum of the samples where the sequence bit of
// row u is 1, which is N times the response at that row's lag (the sequence's
// offset of one is removed this way). Every D fits the int32 range while
// N * max|x| does; the sums run in 32 bits while that holds (exact, see
// HadamardKernels.inl), in 64 bits otherwise, and a D beyond it saturates.

#include <cstdint>

namespace velquor::prelith {

// samples[0..2^order - 1] in place; scratch holds 2^order words.
void HadamardWithOffsetRemoved(std::int32_t* samples, int order, std::int64_t* scratch);

// The same in two passes, 32-bit sums only, between two arrays or in place
// (in == out): the stages within blocks, false when N * max|in| does not fit
// an int32 (out is of no use then, and in place the input is gone too); then
// the stages across blocks, from what the first pass wrote to D.
bool HadamardStagesWithinBlocks(const std::int32_t* in, std::uint32_t* out, int order);
void HadamardStagesAcrossBlocks(const std::uint32_t* in, std::int32_t* out, int order);

}  // namespace velquor::prelith
