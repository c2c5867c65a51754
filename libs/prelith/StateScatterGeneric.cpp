// The scatter in plain C++: one eight-byte load of the packed bits gives the
// states of 32 samples (any order up to 32 keeps each state within the window).

#include <cstring>

#include "libs/prelith/StateScatter.h"

namespace velquor::prelith {

void ScatterStatesGeneric(std::int32_t* to, const std::int32_t* recorded, const unsigned char* bits, int order)
{
    constexpr int PerWindow = 32;
    const int period = (1 << order) - 1;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(period);
    int t = 0;
    for (; t + PerWindow <= period; t += PerWindow) {
        std::uint64_t window;
        std::memcpy(&window, bits + t / 8, sizeof window);
#pragma GCC unroll 32
        for (int i = 0; i < PerWindow; ++i) to[static_cast<std::uint32_t>(window >> i) & indexMask] = recorded[t + i];
    }
    std::uint64_t window;
    std::memcpy(&window, bits + t / 8, sizeof window);
    for (int i = 0; t + i < period; ++i) to[static_cast<std::uint32_t>(window >> i) & indexMask] = recorded[t + i];
}

}  // namespace velquor::prelith
