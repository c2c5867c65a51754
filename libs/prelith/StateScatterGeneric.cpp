// The scatter in plain C++: one eight-byte load of the packed bits gives the
// states of eight samples.

#include <cstring>

#include "libs/prelith/StateScatter.h"

namespace velquor::prelith {

void ScatterStatesGeneric(std::int32_t* to, const std::int32_t* recorded, const unsigned char* bits, int order)
{
    const int period = (1 << order) - 1;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(period);
    for (int t = 0; t < period; t += 8) {
        std::uint64_t window;
        std::memcpy(&window, bits + t / 8, sizeof window);
        const int count = period - t < 8 ? period - t : 8;
        for (int i = 0; i < count; ++i) to[static_cast<std::uint32_t>(window >> i) & indexMask] = recorded[t + i];
    }
}

}  // namespace velquor::prelith
