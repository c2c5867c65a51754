// Our 16-bit wave files open in an ordinary audio tool (sox), and its files load here.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "platform/NumberFormat.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

// Runs a shell command and returns its standard output; false when it fails.
bool RunCommand(const std::string& command, std::string& output) {
    output.clear();
    // popen runs the command through the shell, so quoting file names is up to the caller. Error
    // output is dropped.
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose waits for the command and returns its exit status. What a failed command printed
    // stays in output, but the result is false.
    return ::pclose(pipe) == 0;
}

// The frames of a file as sox reads them, as 16-bit sample values (sox prints
// fractions of full scale with 11 digits, enough to tell every step apart).
std::vector<std::vector<long>> SoxFrames(const std::string& path) {
    std::string text;
    EXPECT_TRUE(RunCommand("sox '" + path + "' -t dat -", text)) << path;
    std::vector<std::vector<long>> frames;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Header lines of the dat format start with a semicolon.
        if (line.empty() || line[0] == ';') continue;
        std::istringstream fields(line);
        double time = 0, v = 0;
        // The first column is the time; the ones after it are one value per channel. A printed 0.5
        // gives 16384, and lround absorbs the error of the decimals.
        fields >> time;
        std::vector<long> frame;
        while (fields >> v) frame.push_back(std::lround(v * 32768));
        frames.push_back(frame);
    }
    return frames;
}

// Returns the first line that sox --i prints for one option, such as the rate for -r or the
// samples per channel for -s.
std::string SoxInfo(const std::string& path, const std::string& option) {
    std::string text;
    EXPECT_TRUE(RunCommand("sox --i " + option + " '" + path + "'", text)) << path;
    return text.substr(0, text.find('\n'));
}

class SoxInteropTest : public DataFilesTest {
protected:
    // The base fixture is set up first. GTEST_SKIP here keeps the test body from running, so a
    // machine without sox reports a skip rather than failures.
    void SetUp() override {
        DataFilesTest::SetUp();
        std::string ignored;
        if (!RunCommand("sox --version", ignored)) GTEST_SKIP() << "sox is not installed";
    }
    int rate_ = 0, dataBytes_ = 0;
    std::uint8_t blockAlign_ = 0, bits_ = 0;
    std::string channels_;
};

TEST_F(SoxInteropTest, SoxReadsAnExportedImpulseResponse) {
    // Seven steps from -1 to 1 match the stated peak of 1, so the factor is 32767: 1/3 goes out as
    // 10922 and -1 as -32767.
    for (int i = 0; i < 300; ++i) ImpulseResponse1[i] = (i % 7 - 3) / 3.0L;
    const auto path = PathOf("export.wav");
    ASSERT_TRUE(ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, 0, 299, 44100, 10, 80, "MONO",
                                 "Remote exporting", 1.0L, 0.0L, 32767));
    EXPECT_EQ(SoxInfo(path, "-r"), "44100");
    EXPECT_EQ(SoxInfo(path, "-c"), "1");
    EXPECT_EQ(SoxInfo(path, "-b"), "16");
    EXPECT_EQ(SoxInfo(path, "-s"), "300");
    const auto frames = SoxFrames(path);
    ASSERT_EQ(frames.size(), 300u);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(frames[i].size(), 1u);
        EXPECT_EQ(frames[i][0], Round(ImpulseResponse1[i] * 32767)) << i;
    }
}

TEST_F(SoxInteropTest, SoxReadsStereoScopeData) {
    // Left values are zero or positive and right ones negative, so swapped channels would be seen.
    // The 400 values make 200 frames.
    for (int i = 0; i < 400; ++i) ScopeData[i] = i % 2 ? -i * 10 : i * 20;
    const auto path = PathOf("scope.wav");
    ASSERT_TRUE(SaveScopeWav(ScopeData, path, 200, 48000, "STEREO", "comment"));
    EXPECT_EQ(SoxInfo(path, "-c"), "2");
    EXPECT_EQ(SoxInfo(path, "-s"), "200");
    const auto frames = SoxFrames(path);
    ASSERT_EQ(frames.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(frames[i].size(), 2u);
        EXPECT_EQ(frames[i][0], ScopeData[2 * i]) << i;
        EXPECT_EQ(frames[i][1], ScopeData[2 * i + 1]) << i;
    }
}

TEST_F(SoxInteropTest, FilesMadeBySoxLoadAsScopeAndAsImpulse) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const auto path = PathOf("sox" + std::to_string(channels) + ".wav");
        std::string ignored;
        ASSERT_TRUE(RunCommand("sox -n -r 22050 -c " + std::to_string(channels) + " -b 16 '" + path +
                                   "' synth 0.01 sine 1000 sine 300 vol 0.8",
                               ignored));
        const auto frames = SoxFrames(path);
        // 0.01 s at 22050 Hz is 220.5, of which sox writes 220 frames.
        ASSERT_EQ(frames.size(), 220u);

        ASSERT_TRUE(LoadWavAsScope(ScopeData, path, dataBytes_, rate_, blockAlign_, bits_, channels_));
        EXPECT_EQ(rate_, 22050);
        EXPECT_EQ(bits_, 16);
        EXPECT_EQ(channels_, channels == 1 ? "MONO" : "STEREO");
        EXPECT_EQ(dataBytes_, 220 * 2 * channels);
        for (std::size_t i = 0; i < frames.size(); ++i)
            for (int c = 0; c < channels; ++c) ASSERT_EQ(ScopeData[i * channels + c], frames[i][c]) << i;

        // Without normalising, the impulse arrays get the plain sample values, one channel each,
        // whereas the scope array holds them interleaved.
        ASSERT_TRUE(LoadWavAsImpulse(ImpulseResponse1, ImpulseResponse2, path, dataBytes_, rate_, blockAlign_, bits_,
                                     channels_, false));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(ImpulseResponse1[i], frames[i][0]) << i;
            if (channels == 2) {
                ASSERT_EQ(ImpulseResponse2[i], frames[i][1]) << i;
            }
        }
    }
    EXPECT_TRUE(Shown().empty());
}

// Recorders and taggers put chunks before "fmt ": an odd-sized LIST (with
// its pad byte) and a JUNK reserve. Header and samples read as sox reads them.
TEST_F(SoxInteropTest, ChunksBeforeTheFormatAreSkippedWithTheirPadding) {
    constexpr int Frames = 150;
    Bytes samples;
    // Both channels stay within 16 bits: the first runs from -16000 to 15439, the second from 0 to
    // 14453.
    for (int i = 0; i < Frames; ++i) samples.U16(static_cast<std::uint16_t>(i * 211 - 16000)).U16(i * 97);
    Bytes list;
    list.Text("INFO").Text("ISFT").U32(3).Text("ab").Zeros(1);  // 15 bytes, odd
    const std::string plain = WavHeader(Frames * 4, 44100, 2, 4, 16).str();
    // Bytes 12 to 35 are the format chunk, an 8-byte head and 16 bytes of content, and from 36 on
    // comes the head of the data chunk. The first 12 bytes are rebuilt below, because the RIFF
    // size changes with the chunks put in.
    const std::string format = plain.substr(12, 24), data = plain.substr(36);

    struct Case { const char* name; Bytes before; };
    std::vector<Case> cases(3);
    cases[0].name = "odd LIST";
    // The size field says 15 while 16 bytes follow: RIFF pads an odd chunk to an even length
    // without counting the pad. A reader that goes by 15 alone looks for the next chunk one byte
    // too early.
    cases[0].before.Text("LIST").U32(static_cast<std::uint32_t>(list.size())).Text(list.str()).Zeros(1);
    cases[1].name = "JUNK";
    cases[1].before.Text("JUNK").U32(28).Zeros(28);
    cases[2].name = "JUNK and odd LIST";
    cases[2].before.Text("JUNK").U32(4).Zeros(4).Text(cases[0].before.str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "WAVE" + c.before.str() + format + data + samples.str();
        Bytes file;
        // The RIFF size covers what follows it, from WAVE to the last sample, so it is 8 less than
        // the file size checked below.
        file.Text("RIFF").U32(static_cast<std::uint32_t>(body.size())).Text(body);
        const auto path = Write("chunks.wav", file.str());

        int fileBytes = 0;
        ASSERT_TRUE(ReadWavHeader(path, fileBytes, rate_, dataBytes_, blockAlign_, bits_, channels_));
        // ReadWavHeader leaves the file open so that its caller can read on, so a call for the
        // header alone has to be paired with this.
        CloseReadFile();
        EXPECT_EQ(fileBytes, static_cast<int>(file.size()));
        EXPECT_EQ(rate_, 44100);
        EXPECT_EQ(blockAlign_, 4);
        EXPECT_EQ(bits_, 16);
        EXPECT_EQ(channels_, "STEREO");
        EXPECT_EQ(dataBytes_, Frames * 4);

        const auto frames = SoxFrames(path);
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(Frames));
        ASSERT_TRUE(LoadWavAsScope(ScopeData, path, dataBytes_, rate_, blockAlign_, bits_, channels_));
        for (int i = 0; i < Frames; ++i) {
            ASSERT_EQ(frames[i].size(), 2u);
            ASSERT_EQ(ScopeData[2 * i], frames[i][0]) << i;
            ASSERT_EQ(ScopeData[2 * i + 1], frames[i][1]) << i;
        }
    }
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace velquor::test
