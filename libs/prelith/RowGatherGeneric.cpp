// The gather of rows in plain C++: eight lanes a row apart each jump eight
// rows at a time, so the lags are written in order and no lane waits for the
// next row.

#include "libs/prelith/RowGather.h"

namespace velquor::prelith {
namespace {

constexpr int JumpRows = 8;
constexpr int JumpEntries = 1 << JumpRows;

// jump[b]: what low bits b fold in over eight rows.
void FillRowJumps(std::uint32_t* jump, std::uint32_t mask, int order)
{
    jump[0] = 0;
    for (int bit = 0; bit < JumpRows; ++bit) jump[1u << bit] = RowsOn(1u << bit, JumpRows, mask, order);
    for (unsigned b = 3; b < JumpEntries; ++b) {
        const unsigned lowest = b & (0u - b);
        if (b != lowest) jump[b] = jump[b ^ lowest] ^ jump[lowest];
    }
}

}  // namespace

void GatherRowsGeneric(std::int32_t* lags, const std::int32_t* from, std::uint32_t firstRow, std::uint32_t mask,
                       int order)
{
    const int period = (1 << order) - 1;
    std::uint32_t jump[JumpEntries];
    FillRowJumps(jump, mask, order);
    std::uint32_t w[JumpRows];
    FirstRows(w, JumpRows, firstRow, mask, order);

    int j = 0;
    for (; j + JumpRows <= period; j += JumpRows) {
        for (int k = 0; k < JumpRows; ++k) {
            lags[j + k] = from[w[k]];
            w[k] = (w[k] >> JumpRows) ^ jump[w[k] & (JumpEntries - 1)];
        }
    }
    for (int k = 0; j + k < period; ++k) lags[j + k] = from[w[k]];
}

}  // namespace velquor::prelith
