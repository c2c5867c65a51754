#pragma once
// The tap sets of the MLS signal types and the shift register they drive.

#include <cstdint>

namespace velquor::prelith {

constexpr int SignalTypeCount = 20;
constexpr int MinOrder = 10;
constexpr int MaxOrder = 18;

// Order and tap bits (bit k - 1 for tap k) of signal type 0..19.
struct TapSet {
    int order;
    std::uint32_t tapBits;
};
TapSet TapSetOfType(int type);

// The register's state v holds n consecutive sequence bits, bit i = a[t + i].
// The next bit is the parity of v & mask; the mask has bit n - k for tap k.
// Returns 0 when the tap bits do not describe a register of that order
// (tap n missing or a tap above n).
std::uint32_t FeedbackMask(int order, std::uint32_t tapBits);

// One step of the register: v_{t+1} from v_t.
inline std::uint32_t NextState(std::uint32_t v, std::uint32_t mask, int order)
{
    const std::uint32_t feedback = static_cast<std::uint32_t>(__builtin_parity(v & mask));
    return (v >> 1) | (feedback << (order - 1));
}

// The row vectors w_j of the transform, defined by a[t - j] = parity(w_j & v_t):
// w_0 = 1 and w_{j+1} = PreviousRow(w_j).
inline std::uint32_t PreviousRow(std::uint32_t w, std::uint32_t mask, int order)
{
    const std::uint32_t low = w & 1u;
    return ((w ^ (mask & (0u - low))) >> 1) | (low << (order - 1));
}

}  // namespace velquor::prelith
