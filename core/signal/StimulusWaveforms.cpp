#include "core/signal/StimulusWaveforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

constexpr Extended TwoPi = 2 * std::numbers::pi_v<Extended>;
// The ramp climbs in 16 doublings to the 16-bit full scale, whatever the level.
constexpr Extended RampTop = 32767;

Extended mlsValue(const StimulusShape& s, std::span<const std::int32_t> sequence, std::int64_t i) {
    const std::size_t entry = static_cast<std::size_t>(i % s.period) + 1;
    if (entry >= sequence.size()) return 0;
    const Extended v = sequence[entry] == -1 ? s.peak : -s.peak;
    return s.invertPolarity ? -v : v;
}

Extended sweepValue(const StimulusShape& s, std::int64_t i) {
    const std::int64_t p = s.period;
    const Extended marker = static_cast<Extended>(Round(1.9L * s.peak));
    if (i <= 25) return marker;
    if (i <= 50) return 0;
    if (i >= p - 25) return -marker;
    if (i >= p - 50) return 0;
    return s.peak * std::sin(2.0L * i * (i + 1000) / 44100);
}

// Square wave: H samples at the level, then a change of sign; silent in the
// second half of the period. Returns false when the wave is left out.
class SquareWave {
public:
    SquareWave(const StimulusShape& s, Extended frequency) : level_(s.peak), half_(s.period / 2) {
        const std::int64_t halfCycles = Round(2 * frequency * s.period / s.rate);
        if (halfCycles > 0) hold_ = s.period / halfCycles;
    }
    bool usable() const { return hold_ >= 0; }
    Extended next(std::int64_t i) {
        if (count_ < hold_) {
            ++count_;
        } else {
            count_ = 0;
            level_ = -level_;
        }
        return i > half_ ? 0 : level_;
    }

private:
    Extended level_;
    std::int64_t half_;
    std::int64_t hold_ = -1;
    std::int64_t count_ = 0;
};

// Ramp: the amplitude Q doubles plus one every `step` samples (1, 3, 7, ..
// 32767, then 0 again), signed by the sine of the ramp frequency. That
// frequency is k bins of a grid of n, so sample i lies k i / n cycles into the
// sine: the sign comes from k i mod n exactly, where a floating sine would
// pick either sign on the sine's zeros.
class Ramp {
public:
    Ramp(const StimulusShape& s, std::int64_t bins, int grid)
        : bins_(bins), gridLength_(std::max(1, grid)), scale_(s.fullScale / RampTop) {
        const Extended frequency = static_cast<Extended>(s.rate) * bins / gridLength_;
        const Extended periodSeconds = static_cast<Extended>(s.period) / s.rate;
        step_ = Round(TwoPi * frequency * periodSeconds / 5);
    }
    bool usable() const { return step_ > 0; }
    Extended next(std::int64_t i) {
        if (++count_ >= step_) {
            count_ = 0;
            amplitude_ += std::int64_t{1} << doublings_;
            if (++doublings_ > 15) amplitude_ = doublings_ = 0;
        }
        const Extended q = amplitude_ * scale_;
        const std::int64_t phase = ((bins_ * i) % gridLength_ + gridLength_) % gridLength_;
        return 2 * phase <= gridLength_ ? q : -q;
    }

private:
    std::int64_t bins_;
    std::int64_t gridLength_;
    Extended scale_;
    std::int64_t step_ = 0;
    std::int64_t count_ = 0;
    std::int64_t amplitude_ = 0;
    int doublings_ = 0;
};

// Length of the grid that frequencies snap to: the FFT when it is shorter
// than the period, else the period.
int gridLength(int fftLength, int period) {
    return std::max(1, fftLength > 0 && fftLength < period ? fftLength : period);
}

}  // namespace

Extended StimulusBinWidth(int rate, int fftLength, int period) {
    return static_cast<Extended>(rate) / gridLength(fftLength, period);
}

Extended SnapToBin(Extended frequency, Extended width) {
    return width * static_cast<Extended>(Round(frequency / width));
}

void ComputeStimulus(const StimulusShape& s, std::span<const std::int32_t> mlsSequence, DataBankArray& bank,
                     int clearTo) {
    const int last = std::min(s.period + 1, DataBankElements - 1);
    std::fill(bank.begin(), bank.begin() + std::clamp(std::max(clearTo, last) + 1, 0, DataBankElements),
              ComplexValue{});
    if (s.period <= 0) return;

    const Extended width = StimulusBinWidth(s.rate, s.fftLength, s.period);
    const Extended sineFrequency = SnapToBin(1000, width);
    Extended customFrequency[5];
    for (int k = 0; k < 5; ++k) customFrequency[k] = SnapToBin(s.custom.frequency[k], width);
    const int sines = static_cast<int>(std::count(std::begin(s.custom.sine), std::end(s.custom.sine), true));
    const bool wave = s.custom.square || s.custom.ramp;
    const Extended sineGain = wave ? s.peak : sines > 0 ? static_cast<Extended>(s.peak) / sines : 0;
    SquareWave square(s, customFrequency[4]);
    Ramp ramp(s, Round(s.custom.frequency[4] / width), gridLength(s.fftLength, s.period));

    for (std::int64_t i = 0; i <= last; ++i) {
        Extended v = 0;
        if (s.type < SweepSignalType) {
            v = mlsValue(s, mlsSequence, i);
        } else if (s.type == SweepSignalType) {
            v = sweepValue(s, i);
        } else if (s.type == SineSignalType) {
            v = s.peak * std::sin(TwoPi * sineFrequency * i / s.rate);
        } else if (s.type == CustomSignalType) {
            // Components in order, each replacing the one before; nothing enabled is silence.
            for (int k = 0; k < 4; ++k)
                if (s.custom.sine[k])
                    v += std::sin(TwoPi * customFrequency[k] * i / s.rate) * s.custom.percent[k] / 100 * sineGain;
            if (s.custom.square && square.usable()) v = square.next(i);
            if (s.custom.ramp && ramp.usable()) v = ramp.next(i);
        }
        bank[static_cast<std::size_t>(i)] = ComplexValue{static_cast<double>(Round(v)), 0.0};
    }
}

}  // namespace velquor
