#pragma once
// The transform compiled for three instruction sets; HadamardTransform.cpp picks one.

#include <cstdint>

namespace velquor::prelith {

struct HadamardKernelSet {
    // D = H[0] - H[u] in place; scratch holds 2^order words and is aligned to 64 bytes.
    void (*transform)(std::int32_t* samples, int order, std::int64_t* scratch);
    // The same in two passes of 32-bit sums, between two arrays or in place: the stages
    // within blocks (false when N * max|in| does not fit an int32, and out is
    // of no use), then the stages across blocks, which leave D.
    bool (*blockStages)(const std::int32_t* in, std::uint32_t* out, int order);
    void (*crossStages)(const std::uint32_t* in, std::int32_t* out, int order);
};

extern const HadamardKernelSet HadamardAvx512;
extern const HadamardKernelSet HadamardAvx2;
extern const HadamardKernelSet HadamardGeneric;

}  // namespace velquor::prelith
