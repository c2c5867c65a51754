/*
 * Holds the constant tap sets of the signal types and turns tap bits into the parity mask that
 * steps the shift register.
 */
#include "libs/prelith/TapSets.h"

#include <initializer_list>

namespace velquor::prelith {
namespace {

// Tap k sets bit k - 1, so {10, 7} gives bits 9 and 6, 0x240.
constexpr std::uint32_t Taps(std::initializer_list<int> taps)
{
    std::uint32_t bits = 0;
    for (int tap : taps) bits |= 1u << (tap - 1);
    return bits;
}

// Types 0..19 in the order of the signal-type list; every set is primitive.
constexpr TapSet TapSets[SignalTypeCount] = {
    {10, Taps({10, 7})},
    {11, Taps({11, 2})},
    {12, Taps({12, 11, 10, 2})},
    {12, Taps({12, 7, 4, 3})},
    {13, Taps({13, 4, 3, 1})},
    {13, Taps({13, 12, 11, 9, 6, 5, 2, 1})},
    {14, Taps({14, 13, 12, 2})},
    {14, Taps({14, 12, 11, 1})},
    {14, Taps({14, 12, 10, 9, 7, 5, 3, 1})},
    {15, Taps({15, 14})},
    {15, Taps({15, 11})},
    {15, Taps({15, 8})},
    {15, Taps({15, 12, 11, 8, 7, 6, 4, 2})},
    {16, Taps({16, 5, 3, 2})},
    {16, Taps({16, 12, 11, 10, 7, 4, 3, 2})},
    {17, Taps({17, 3})},
    {17, Taps({17, 14, 13, 9})},
    {17, Taps({17, 14, 11, 9, 6, 5})},
    {17, Taps({17, 15, 13, 11, 10, 9, 8, 4, 2, 1})},
    {18, Taps({18, 7})},
};

}  // namespace

TapSet TapSetOfType(int type)
{
    // Order 0 marks an unknown type; FeedbackMask turns that order down as well.
    if (type < 0 || type >= SignalTypeCount) return {0, 0};
    return TapSets[type];
}

std::uint32_t FeedbackMask(int order, std::uint32_t tapBits)
{
    if (order < 1 || order > 31) return 0;
    const std::uint32_t top = 1u << (order - 1);
    // The top tap must be present and none may lie above it; order is at most 31 here, so the
    // shift is defined.
    if ((tapBits & top) == 0 || (tapBits >> order) != 0) return 0;
    std::uint32_t mask = 0;
    for (int tap = 1; tap <= order; ++tap) {
        // The bit order is mirrored: for order 10, 0x240 becomes bits 0 and 3, mask 9.
        if (tapBits & (1u << (tap - 1))) mask |= 1u << (order - tap);
    }
    return mask;
}

}  // namespace velquor::prelith
