#pragma once
// Per-thread scratch of the transform: 2^18 64-bit words, allocated on first
// use and kept, so a pass allocates nothing.

#include <cstdint>

namespace velquor::prelith {

constexpr int ScratchWords = 1 << 18;

// nullptr when the memory cannot be had.
std::int64_t* Scratch();

}  // namespace velquor::prelith
