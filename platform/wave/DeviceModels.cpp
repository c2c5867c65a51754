#include "platform/wave/DeviceModels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/wave/DelayLine.h"

namespace velquor {

namespace {

class Biquad {
public:
    // Butterworth (Q = 1/sqrt 2) low-pass or high-pass by the bilinear transform.
    Biquad(double cornerHz, int sampleRate, bool highPass) {
        const double w = 2.0 * std::numbers::pi * cornerHz / sampleRate;
        const double alpha = std::sin(w) / std::numbers::sqrt2;  // sin w / (2Q)
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        if (highPass) {
            b0_ = (1.0 + c) / 2.0 / a0;
            b1_ = -(1.0 + c) / a0;
        } else {
            b0_ = (1.0 - c) / 2.0 / a0;
            b1_ = (1.0 - c) / a0;
        }
        b2_ = b0_;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double run(double x) {
        const double y = b0_ * x + s1_;
        s1_ = b1_ * x - a1_ * y + s2_;
        s2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double s1_ = 0.0, s2_ = 0.0;
};

class Loopback : public DeviceUnderTest {
public:
    explicit Loopback(const SimulatedCardConfig& c) : gain_(c.Gain), latency_(c.Latency), delay_(c.Latency) {}
    void process(const float* in, std::size_t stride, double* out, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) {
            delay_.push(in[i * stride]);
            out[i] = gain_ * delay_.tap(latency_);
        }
    }

private:
    double gain_;
    int latency_;
    DelayLine delay_;
};

class Loudspeaker : public DeviceUnderTest {
public:
    Loudspeaker(const SimulatedCardConfig& c, int rate)
        : gain_(c.Gain),
          reflection_(c.Reflection),
          latency_(c.Latency),
          echo_(c.Latency + c.ReflectionDelay),
          highPass_(c.HighPassHz, rate, true),
          lowPass_(c.LowPassHz, rate, false),
          delay_(c.Latency + c.ReflectionDelay) {}
    void process(const float* in, std::size_t stride, double* out, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) {
            delay_.push(lowPass_.run(highPass_.run(in[i * stride])));
            out[i] = gain_ * (delay_.tap(latency_) + reflection_ * delay_.tap(echo_));
        }
    }

private:
    double gain_, reflection_;
    int latency_, echo_;
    Biquad highPass_, lowPass_;
    DelayLine delay_;
};

double FiniteOr(double v, double def) { return std::isfinite(v) ? v : def; }

}  // namespace

SimulatedCardConfig SanitisedConfig(SimulatedCardConfig c, int sampleRate) {
    const SimulatedCardConfig def;
    if (c.Model != "Loudspeaker") c.Model = "Loopback";
    c.Gain = FiniteOr(c.Gain, def.Gain);
    c.RightGain = FiniteOr(c.RightGain, def.RightGain);
    c.Reflection = FiniteOr(c.Reflection, def.Reflection);
    c.NoiseLevel = FiniteOr(c.NoiseLevel, def.NoiseLevel);
    c.Latency = std::clamp(c.Latency, 0, MaxModelDelay / 2);
    c.ReflectionDelay = std::clamp(c.ReflectionDelay, 0, MaxModelDelay / 2);
    const double top = 0.45 * std::max(sampleRate, 1);
    c.HighPassHz = std::clamp(FiniteOr(c.HighPassHz, def.HighPassHz), 1.0, std::max(1.0, top));
    c.LowPassHz = std::clamp(FiniteOr(c.LowPassHz, def.LowPassHz), 1.0, std::max(1.0, top));
    return c;
}

std::unique_ptr<DeviceUnderTest> MakeDeviceModel(const SimulatedCardConfig& config, int sampleRate) {
    const SimulatedCardConfig c = SanitisedConfig(config, sampleRate);
    if (c.Model == "Loudspeaker") return std::make_unique<Loudspeaker>(c, sampleRate);
    return std::make_unique<Loopback>(c);
}

std::vector<double> SimulatedModelImpulseResponse(const SimulatedCardConfig& config, int sampleRate,
                                                  std::size_t length) {
    auto model = MakeDeviceModel(config, sampleRate);
    std::vector<float> impulse(length, 0.0f);
    if (length > 0) impulse[0] = 1.0f;
    std::vector<double> response(length);
    model->process(impulse.data(), 1, response.data(), length);
    return response;
}

}  // namespace velquor
