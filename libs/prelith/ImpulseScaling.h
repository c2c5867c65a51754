#pragma once
// Gain removal and normalisation of a deconvolved impulse response (af).

#include <cstdint>

namespace velquor::prelith {

constexpr int MaxResponseLength = 1 << 18;

struct ResponsePeak {
    int index = 0;             // first element of largest magnitude in 1..n, 0 when all are 0
    long double magnitude = 0;
};

// ir[0..n] divided by n * gain * 32768 (gain not positive and finite: 1);
// with normalize, scaled so that the peak's magnitude is exactly level.
// n outside 1..2^18 leaves ir alone and gives no peak.
ResponsePeak RescaleResponse(long double* ir, int n, long double gain, bool normalize, long double level);

}  // namespace velquor::prelith
