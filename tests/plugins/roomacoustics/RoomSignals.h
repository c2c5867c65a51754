#pragma once
// Synthetic impulse responses for the room-acoustics tests, in exchange-bank
// sized arrays (elements 0..TimeBankLast, zero after the data).

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Extended.h"
#include "plugins/roomacoustics/RoomBands.h"

namespace velquor::test {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
// ln(10^6): the energy of a decay with reverberation time T falls as exp(-EnergyDecay t / T).
constexpr Extended EnergyDecay = 13.815510557964274L;

inline std::vector<Extended> Bank() { return std::vector<Extended>(TimeBankSize, 0); }

// The number of samples in which a decay of t60 seconds falls by `db` dB.
inline int SamplesFor(Extended db, Extended t60, int rate) { return int(std::ceil(db / 60 * t60 * rate)); }

// From `start` on: amplitude exp(-a n) cos(2 pi f n / rate) (f = 0: a pure exponential),
// whose energy falls 60 dB in t60 seconds; `length` samples.
inline void AddDecay(std::vector<Extended>& bank, int start, int length, int rate, Extended t60, Extended f = 0,
                     Extended amplitude = 1) {
    const Extended a = EnergyDecay / 2 / (t60 * rate);
    for (int n = 0; n < length && start + n <= TimeBankLast; ++n)
        bank[start + n] += amplitude * std::exp(-a * n) * std::cos(2 * Pi * f * n / rate);
}

// Deterministic noise, uniform in -amplitude..amplitude, over [from, to].
inline void AddNoise(std::vector<Extended>& bank, int from, int to, Extended amplitude, std::uint32_t seed = 1) {
    for (int i = from; i <= to; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bank[i] += amplitude * (Extended(seed) / 2147483648.0L - 1);
    }
}

}  // namespace velquor::test
