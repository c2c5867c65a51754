#pragma once
// Layout of the work area that aa prepares for ac and ae.
//
// A header, then the sequence's bits packed eight to a byte: bit t is a[t]
// (t taken modulo the period), so any `order` bits from t on are the register
// state v_t, the transform index that recorded sample t goes to. A few bytes
// past the period let an eight-byte load start at any sample. The header also
// keeps the first row w_0 and the feedback mask, from which ae steps the rows w_j.

#include <cstdint>

#include "libs/prelith/TapSets.h"

namespace velquor::prelith {

constexpr std::int32_t WorkAreaMagic = 0x50524C31;

namespace work_area {
constexpr int Magic = 0;
constexpr int Order = 1;
constexpr int Length = 2;  // N = 2^order
constexpr int Mask = 3;
constexpr int FirstRow = 4;
constexpr int SequenceBits = 16;  // bytes in int32 entries from here on

// Bytes of packed bits that the permutation reads for a period: the bits of
// one period and the 64 that follow it.
constexpr int SequenceBitBytes(int period) { return (period + 64 + 7) / 8; }

// Callers size the work area for the header and one entry per sample of the
// period; the packed bits need less, the requirement stays.
constexpr int RequiredEntries(int period) { return SequenceBits + period; }
// Tightest at the shortest period.
static_assert(SequenceBitBytes((1 << MinOrder) - 1) <= 4 * ((1 << MinOrder) - 1), "the packed bits outgrow the entries");
}  // namespace work_area

// The order the work area was prepared for, or 0 when it was not prepared for length n.
inline int PreparedOrder(const std::int32_t* workArea, int n)
{
    if (workArea == nullptr || workArea[work_area::Magic] != WorkAreaMagic) return 0;
    const int order = workArea[work_area::Order];
    if (order < MinOrder || order > MaxOrder || workArea[work_area::Length] != n || n != (1 << order)) return 0;
    return order;
}

}  // namespace velquor::prelith
