// The small setup dialogs driven as a user does, each followed by a
// measurement on the simulated loop-back card.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "dialogs/CuSign.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "tests/dialogs/settings/SettingsFixture.h"

namespace velquor::test {
namespace {

class SmallDialogMeasurementTest : public SettingsTest {
protected:
    // Starts a cycle with the current settings and runs it to its end.
    bool measure() {
        ApplyMeasurementSettings();
        if (SampAndMLSCycle() != CycleCommandResult::Started) return false;
        return runUntilIdle();
    }
    static std::vector<std::string> takeMessages() {
        std::vector<std::string> texts = ShownMessageTexts();
        testing_hooks::ClearShownMessages();
        return texts;
    }
};

// Sample i of the mono 16-bit test file: distinct values, far from silence.
std::int16_t FileSample(int i) { return static_cast<std::int16_t>((i * 7919) % 30000 - 15000); }

std::string WriteMonoWav(const std::string& name, int samples) {
    std::vector<std::int16_t> data(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) data[static_cast<std::size_t>(i)] = FileSample(i);
    if (!WriteWavHeader(name, samples * 2, 48000, 2, 16, "MONO")) return {};
    WriteBlock(data.data(), data.size() * 2);
    return CloseWriteFile() ? name : std::string();
}

// A WAV custom signal is played with a period of 2^n - 1 samples, n from the
// input buffer without the 2^14 limit of the other non-MLS signals: the
// file must hold that many samples, and then is exactly what is recorded.
TEST_F(SmallDialogMeasurementTest, WavCustomSignalLengthIsCheckedAgainstThePeriodPlayed) {
    const struct {
        int bytesInBuffer, period;
    } formats[] = {{8192, 4095}, {65536, 32767}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.bytesInBuffer);
        PcmInBytesInBuffer = f.bytesInBuffer;
        WritePcmInFormat(1, 48000, 16, f.bytesInBuffer);
        EnabCustomSignWAV = false;
        TCuSign form;
        form.FormShow();
        const struct {
            int samples;
            std::string check;
        } files[] = {
            {f.period - 1, "File too short\rPlease select another file or change settings "},
            {f.period + 1, "Only first " + std::to_string(f.period) + " Samples of file will be considerer\rFile selected"},
            {f.period, "File selected"},
        };
        for (const auto& file : files) {
            const std::string name = WriteMonoWav((temp_ / ("s" + std::to_string(file.samples) + ".wav")).string(),
                                                  file.samples);
            ASSERT_FALSE(name.empty());
            form.chooseWav = [&name] { return name; };
            form.Button2Click();
            const std::vector<std::string> shown = takeMessages();
            ASSERT_EQ(shown.size(), 1u);
            const std::string settings = "Current Settings:\r- SampleRate = 48000\r- Samples = " +
                                         std::to_string(f.period) + "\r- Bit/Sample = 16\r- Channels = 1\r\r";
            EXPECT_NE(shown[0].find(settings + file.check), std::string::npos) << file.samples << ": " << shown[0];
            EXPECT_EQ(SignNameWAV == name, file.check.ends_with("File selected")) << file.samples;
        }
        form.Button1Click();
        ASSERT_TRUE(EnabCustomSignWAV);
        MLSType = CustomSignalType;
        BlocksToBeAveraged = 1;
        ASSERT_TRUE(measure());
        EXPECT_TRUE(takeMessages().empty());
        // The loop-back recording is the file's first period, shifted by the card's delay.
        const int frames = f.bytesInBuffer / 2;
        int lag = 0;
        while (lag < f.period && Round(ScopeData[0] * 32768) != FileSample(lag)) ++lag;
        int wrong = 0;
        for (int k = 0; k < frames; ++k)
            wrong += Round(ScopeData[static_cast<std::size_t>(k)] * 32768) != FileSample((k + lag) % f.period);
        EXPECT_EQ(wrong, 0) << "lag " << lag;
    }
}

// A RIFF/WAVE file of `frames` frames of 16-bit samples from FileSample,
// with the header's format tag and channel count as given; the data chunk's
// size may promise more bytes than follow.
std::string WriteRawWav(const std::string& name, std::uint16_t tag, std::uint16_t channels, int frames,
                        int promisedFrames) {
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const std::uint32_t frameBytes = 2u * channels;
    std::string bytes = "RIFF";
    le(bytes, 36 + frameBytes * static_cast<std::uint32_t>(promisedFrames), 4);
    bytes += "WAVEfmt ";
    le(bytes, 16, 4);
    le(bytes, tag, 2);
    le(bytes, channels, 2);
    le(bytes, 48000, 4);
    le(bytes, 48000 * frameBytes, 4);
    le(bytes, frameBytes, 2);
    le(bytes, 16, 2);
    bytes += "data";
    le(bytes, frameBytes * static_cast<std::uint32_t>(promisedFrames), 4);
    for (int i = 0; i < frames * channels; ++i) le(bytes, static_cast<std::uint16_t>(FileSample(i)), 2);
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

// Files whose header the check must not take at its word are refused with
// the true figures, and the signal chosen before is still the one played.
TEST_F(SmallDialogMeasurementTest, WavFilesThatCannotBePlayedAsTheyAreAreRefused) {
    PcmInChannels = PcmOutChannels = 2;
    PcmInBytesInBuffer = 16384;  // 4096 stereo frames: a period of 4095
    WritePcmInFormat(2, 48000, 16, PcmInBytesInBuffer);
    WritePcmOutFormat(2, 48000, 16, 8190);
    TCuSign form;
    form.FormShow();
    const std::string good = WriteRawWav((temp_ / "good.wav").string(), 1, 2, 4095, 4095);
    form.chooseWav = [&good] { return good; };
    form.Button2Click();
    ASSERT_EQ(takeMessages().size(), 1u);
    ASSERT_EQ(SignNameWAV, good);

    const struct {
        const char* name;
        std::uint16_t tag, channels;
        int frames, promised;
        const char* file;   // the "Selected File:" figures shown
        const char* check;  // the reasons shown
    } cases[] = {
        {"four.wav", 1, 4, 5000, 5000, "- Samples = 5000\r- Bit/Sample = 16\r- Channels = 4", "File Channels wrong\r"},
        {"cut.wav", 1, 2, 3000, 5000, "- Samples = 3000\r- Bit/Sample = 16\r- Channels = 2", "File too short\r"},
        // A data size of 0xFFFFFFFC reads as a negative count.
        {"huge.wav", 1, 2, 3000, 0x3FFFFFFF, "- Samples = 0\r- Bit/Sample = 16\r- Channels = 2", "File too short\r"},
        {"float.wav", 3, 2, 5000, 5000, "- Samples = 5000\r- Bit/Sample = 16\r- Channels = 2",
         "Only first 4095 Samples of file will be considerer\rFile Format not PCM\r"},
    };
    for (const auto& c : cases) {
        const std::string name = WriteRawWav((temp_ / c.name).string(), c.tag, c.channels, c.frames, c.promised);
        form.chooseWav = [&name] { return name; };
        form.Button2Click();
        const std::vector<std::string> shown = takeMessages();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_NE(shown[0].find(std::string("- SampleRate = 48000\r") + c.file + "\r\rCurrent Settings:"),
                  std::string::npos)
            << c.name << ": " << shown[0];
        EXPECT_TRUE(shown[0].ends_with(std::string(c.check) + "Please select another file or change settings "))
            << c.name << ": " << shown[0];
        EXPECT_EQ(SignNameWAV, good) << c.name;
        EXPECT_TRUE(form.CheckBox[7]->isChecked()) << c.name;
    }
    form.Button1Click();
    EXPECT_EQ(Settings().ReadString("MLS", "SignNameWAV", ""), good);
    MLSType = CustomSignalType;
    BlocksToBeAveraged = 1;
    ASSERT_TRUE(measure());
    EXPECT_TRUE(takeMessages().empty());
    // Both channels of the recording are the good file's period, shifted alike.
    int lag = 0;
    while (lag < 4095 && Round(ScopeData[0] * 32768) != FileSample(2 * lag)) ++lag;
    int wrong = 0;
    for (int k = 0; k < 4096; ++k)
        for (int ch = 0; ch < 2; ++ch)
            wrong += Round(ScopeData[static_cast<std::size_t>(2 * k + ch)] * 32768) !=
                     FileSample(2 * ((k + lag) % 4095) + ch);
    EXPECT_EQ(wrong, 0) << "lag " << lag;
}

}  // namespace
}  // namespace velquor::test
