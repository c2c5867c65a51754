#pragma once
// The "ImpulseFile" model of the simulated sound card: each input channel is
// the card's output convolved with a measured impulse response read from a
// file, one file per input channel; a channel without a file is a loopback.
// Gain and latency apply as for the other models; the card adds its noise,
// clipping and quantisation after the model (input channel 2 also takes its
// RightGain).
//
// Files: an .ire (the first channel of a stereo file, values as stored: a
// unity-gain path peaks at 1) or a 16-bit .wav (the first channel, sample /
// 32768). The file's rate must be the card's rate. GUI thread only; the
// models run on the card's clock thread.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/dsp/PartitionedConvolver.h"
#include "platform/wave/DelayLine.h"
#include "platform/wave/DeviceModels.h"

namespace velquor {

constexpr const char* ImpulseFileModelName = "ImpulseFile";

// One channel: y[n] = gain * (response * x)[n - latency]; an empty response is a loopback.
class ImpulseFileModel : public DeviceUnderTest {
public:
    ImpulseFileModel(std::vector<double> response, double gain, int latency);
    void process(const float* in, std::size_t stride, double* out, std::size_t n) override;

private:
    bool loopback_;
    PartitionedConvolver convolver_;
    double gain_;
    int latency_;
    DelayLine delay_;
    std::vector<double> input_;
};

// The response of one file; false, with the reason in `error`, when it does
// not load (a reader that refuses a file has shown its own message too).
bool LoadDeviceResponse(const std::string& fileName, std::vector<double>& response, int& sampleRate,
                        std::string& error);

// Loads the files of the first `inputChannels` input channels ("" for a
// loopback; a channel not recorded is a loopback too) for a card at
// `sampleRate`. A file that does not load is reported in a message box, and
// the maker returned then refuses every open, so the card stays closed.
DeviceModelMaker MakeImpulseFileModels(const SimulatedCardConfig& config, const std::array<std::string, 2>& files,
                                       int sampleRate, int inputChannels);

}  // namespace velquor
