#pragma once
// Layout of the work area that aa prepares for ac and ae.
//
// A header, then the column table: entry t is the register state v_t, the
// transform index that recorded sample t goes to. The header also keeps the
// first row w_0 and the feedback mask, from which ae steps the rows w_j.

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
constexpr int Columns = 16;   // L entries follow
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
