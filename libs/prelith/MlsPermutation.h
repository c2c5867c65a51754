#pragma once
// The two permutations between the recording and the Hadamard transform, each
// from one array into another.
//
// Recorded sample t goes to transform index v_t (the register state); lag j
// is read from index w_j (the row sequence), see TapSets.h. Every index is
// masked to the transform's length, so a damaged table cannot reach outside it.

#include <cstdint>

namespace velquor::prelith {

// samples[2..N] (one period) -> transformOrder[0..N-1]; index 0 is no state and holds 0.
void ToTransformOrder(std::int32_t* transformOrder, const std::int32_t* samples, const std::int32_t* workArea,
                      int order);

// transformOrder[0..N-1] -> lag j at samples[1 + j]; samples[0] = samples[N] = 0.
void ToLagOrder(std::int32_t* samples, const std::int32_t* transformOrder, const std::int32_t* workArea, int order);

}  // namespace velquor::prelith
