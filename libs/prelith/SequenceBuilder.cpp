#include "libs/prelith/SequenceBuilder.h"

#include <cstring>

#include "libs/prelith/TapSets.h"
#include "libs/prelith/WorkArea.h"

namespace velquor::prelith {
namespace {

// True when the register returns to its start after exactly 2^order - 1 steps.
bool MaximalPeriod(std::uint32_t start, std::uint32_t mask, int order)
{
    const std::uint32_t period = (1u << order) - 1;
    std::uint32_t v = start;
    for (std::uint32_t t = 1; t < period; ++t) {
        v = NextState(v, mask, order);
        if (v == start) return false;
    }
    return NextState(v, mask, order) == start;
}

}  // namespace

bool SupportedLength(int length)
{
    for (int order = MinOrder; order <= MaxOrder; ++order) {
        if (length == (1 << order)) return true;
    }
    return false;
}

void FillTables(int type, std::int32_t& orderIndex, std::int32_t* orderTable, std::int32_t* paramTable)
{
    for (int t = 0; t < SignalTypeCount; ++t) {
        const TapSet set = TapSetOfType(t);
        if (orderTable) orderTable[t] = set.order;
        if (paramTable) paramTable[t] = static_cast<std::int32_t>(set.tapBits);
    }
    // Types 20..22 take their order elsewhere; index 1 keeps the caller's lookup in the table.
    orderIndex = (type >= 0 && type < SignalTypeCount) ? type + 1 : 1;
}

bool PrepareSequence(int orderIndex, const std::int32_t* orderTable, const std::int32_t* paramTable,
                     std::int32_t* sequence, std::int32_t* workArea, int capacity)
{
    if (!orderTable || !paramTable || !sequence || !workArea) return false;
    if (orderIndex < 1 || orderIndex > SignalTypeCount) return false;
    const int order = orderTable[orderIndex - 1];
    if (order < MinOrder || order > MaxOrder) return false;
    const std::uint32_t mask = FeedbackMask(order, static_cast<std::uint32_t>(paramTable[orderIndex - 1]));
    const int length = 1 << order;
    const int period = length - 1;
    if (mask == 0 || capacity < work_area::RequiredEntries(period) || capacity < length + ContinuedEntries) return false;

    // All ones: the period starts with a run of `order` ones.
    const std::uint32_t start = static_cast<std::uint32_t>(period);
    if (!MaximalPeriod(start, mask, order)) return false;

    workArea[work_area::Magic] = 0;
    std::uint32_t v = start;
    const int bitBytes = work_area::SequenceBitBytes(period);
    unsigned char* bits = reinterpret_cast<unsigned char*>(workArea + work_area::SequenceBits);
    std::memset(bits, 0, static_cast<std::size_t>(bitBytes));
    for (int t = 0; t < period; ++t) {
        sequence[t + 1] = (v & 1u) ? -1 : 1;
        v = NextState(v, mask, order);
    }
    // The bits go on past the period, as the register does.
    for (int t = 0; t < 8 * bitBytes; ++t) {
        const int bit = sequence[t % period + 1] == -1 ? 1 : 0;
        bits[t / 8] = static_cast<unsigned char>(bits[t / 8] | (bit << (t % 8)));
    }
    workArea[work_area::FirstRow] = 1;  // w_0
    workArea[work_area::Order] = order;
    workArea[work_area::Length] = length;
    workArea[work_area::Mask] = static_cast<std::int32_t>(mask);
    workArea[work_area::Magic] = WorkAreaMagic;
    return true;
}

bool CompleteSequence(std::int32_t* sequence, int length)
{
    if (!sequence || !SupportedLength(length)) return false;
    const int period = length - 1;
    sequence[0] = sequence[period];
    // The builder reads up to entry N + 2 when its period has one added sample.
    for (int k = 0; k < ContinuedEntries; ++k) sequence[length + k] = sequence[1 + k];
    return true;
}

}  // namespace velquor::prelith
