#pragma once
// The device under test between the simulated card's output and its inputs.
//
// "Loopback": y[n] = Gain * x[n - Latency].
// "Loudspeaker": a band-pass (second-order Butterworth high-pass at HighPassHz
// followed by a second-order Butterworth low-pass at LowPassHz, both by the
// bilinear transform) plus one reflection of the band-passed signal,
// y[n] = Gain * (b[n - Latency] + Reflection * b[n - Latency - ReflectionDelay]).
// Samples are floats of full scale 1.0; noise, clipping and quantisation are
// added by the card after the model, so a model itself is linear.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velquor {

struct SimulatedCardConfig {
    std::string Model = "Loopback";  // "Loopback" or "Loudspeaker"; other names read as "Loopback" here
    double Gain = 1.0;
    int Latency = 0;                 // samples
    double NoiseLevel = -100.0;      // dB of full scale, rms; at or below NoiseOffLevel no noise
    double RightGain = 1.0;          // input channel 2 = channel 1's model output x RightGain
    double HighPassHz = 50.0;        // Loudspeaker only
    double LowPassHz = 12000.0;
    double Reflection = 0.3;
    int ReflectionDelay = 240;       // samples
};

constexpr double NoiseOffLevel = -200.0;
constexpr int MaxModelDelay = 1 << 22;  // samples, for Latency and ReflectionDelay

// The configuration with every value brought into its usable range (delays
// 0..MaxModelDelay, corner frequencies 1 Hz .. 0.45 x rate, an unknown model
// name read as "Loopback", non-finite numbers as their defaults).
SimulatedCardConfig SanitisedConfig(SimulatedCardConfig config, int sampleRate);

class DeviceUnderTest {
public:
    virtual ~DeviceUnderTest() = default;
    // One channel, n samples; in and out may not overlap.
    virtual void process(const float* in, std::size_t stride, double* out, std::size_t n) = 0;
};

std::unique_ptr<DeviceUnderTest> MakeDeviceModel(const SimulatedCardConfig& config, int sampleRate);

// Builds the model of input channel 0 or 1 for an open at `sampleRate`; a
// layer above the wave layer supplies models the card does not know (a
// measured response read from a file). nullptr: the model cannot be built
// and the card refuses to open.
using DeviceModelMaker = std::function<std::unique_ptr<DeviceUnderTest>(int channel, int sampleRate)>;

// The first `length` samples of the model's response to a unit impulse, as
// input channel 1 receives it before noise and quantisation (channel 2 is
// this times RightGain).
std::vector<double> SimulatedModelImpulseResponse(const SimulatedCardConfig& config, int sampleRate,
                                                  std::size_t length);

}  // namespace velquor
