#pragma once
// A fresh settings store and a known set of signal settings for the stimulus
// builder, and readers of the built period.

#include <cstdint>
#include <string>
#include <vector>

#include "core/shared/SettingsStore.h"
#include "core/signal/OutputSampleFormat.h"
#include "core/signal/SignalBuffer.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class StimulusFixture : public IsolatedEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Output format in PCM_OUT (the builder reads it from the store).
    void SetOutput(int channels, int bits, int rate = 48000);
    // Input format that gives types 20..22 a period of 2^order - 1 + added samples.
    void SetSignal(int type, int order);
    // Fills MLSSequence with a fixed pseudo-random period of 2^order - 1 entries
    // (continued past the period) and sets MLSOrder, MLSLength.
    void SetMlsSequence(int order);

    OutputFormat Format() const { return format_; }
    int Period() const { return SignalBytes / format_.frameBytes(); }
    // Sample of frame i, channel c, as a signed value (8 bits: byte - 128).
    std::int64_t Sample(int i, int channel = 0) const;
    std::vector<std::int64_t> Samples() const;
    std::vector<std::string> ShownTexts() const;

private:
    OutputFormat format_;
};

// A WAV file: a header with a 16-byte format chunk of formatTag (or a 40-byte
// extensible one whose sub-format is subFormat, when that is not 0) and the
// payload as given.
void WriteWavFile(const std::filesystem::path& path, int channels, int rate, int bits, const std::string& payload,
                  int declaredDataBytes = -1, std::uint16_t formatTag = 1, std::uint16_t subFormat = 0);

}  // namespace velquor::test
