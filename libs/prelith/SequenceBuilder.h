#pragma once
// Generation of the sequence and of the work area (ag, aa, ab).

#include <cstdint>

namespace velquor::prelith {

// Order and tap bits of types 0..19 into the tables; the index of the type (1-based).
void FillTables(int type, std::int32_t& orderIndex, std::int32_t* orderTable, std::int32_t* paramTable);

// Sequence[1..L] and the work area for the tables' entry orderIndex - 1; false,
// with nothing written, when the entry is unusable or the capacity too small.
bool PrepareSequence(int orderIndex, const std::int32_t* orderTable, const std::int32_t* paramTable,
                     std::int32_t* sequence, std::int32_t* workArea, int capacity);

// Entries past the period, N .. N + ContinuedEntries - 1, repeat its first ones.
constexpr int ContinuedEntries = 3;

// Entries N .. N + 2 continue the period and entry 0 precedes it; false for an unsupported length.
bool CompleteSequence(std::int32_t* sequence, int length);

// True when length is 2^10..2^18.
bool SupportedLength(int length);

}  // namespace velquor::prelith
