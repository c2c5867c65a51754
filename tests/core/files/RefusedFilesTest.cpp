// Damaged and hostile files are refused with their message and change nothing in memory.
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core/files/DataFileReaders.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

enum class Reader { Ire, Spectrum, ThirdOctave, Octave, Tim, WavScope, WavImpulse, Ascii };

// Start values that no successful load reports, so a test can tell an out value that was left
// alone from one that was written.
struct Outputs {
    int count = -5, rate = -5, dataBytes = -5, fileBytes = -5;
    std::uint8_t blockAlign = 5, bits = 5;
    std::string channels = "unchanged";
};

// Gives the readers one common call. A reader can fill just the fields it is passed, so dataBytes
// stays at -5 for .ire files and count does for spectra. The spectrum and band readers load into
// bank 0, the bank the test fills beforehand.
bool RunReader(Reader reader, const std::string& path, Outputs& o) {
    switch (reader) {
        case Reader::Ire:
            return LoadImpulseFile(ImpulseResponse1, ImpulseResponse2, path, o.count, o.rate, o.blockAlign, o.bits,
                                   o.channels);
        case Reader::Spectrum:
            return LoadSpectrumFile(0, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
        case Reader::ThirdOctave:
            return LoadThirdOctaveFile(0, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
        case Reader::Octave:
            return LoadOctaveFile(0, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
        case Reader::Tim:
            return LoadTimFile(ScopeData, ImpulseResponse1, path, o.fileBytes, o.channels, o.blockAlign, o.bits, o.rate,
                               o.count);
        case Reader::WavScope:
            return LoadWavAsScope(ScopeData, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
        case Reader::WavImpulse:
            return LoadWavAsImpulse(ImpulseResponse1, ImpulseResponse2, path, o.dataBytes, o.rate, o.blockAlign, o.bits,
                                    o.channels, true);
        case Reader::Ascii:
            return LoadAsciiImpulse(ImpulseResponse1, path, o.count, o.rate, o.blockAlign, o.bits, o.channels);
    }
    return false;
}

// Builds an .ire file whose header claims dataBytes while valuesInFile ten-byte values really
// follow. Keeping the two apart lets a row announce a wrong size. In a stereo file dataBytes
// counts one channel's block, and a second block of the same size follows it.
std::string Ire(std::uint32_t dataBytes, std::uint32_t rate, std::uint16_t channels, std::size_t valuesInFile,
                std::uint16_t bits = 80) {
    Bytes b = WavHeader(dataBytes, rate, channels, static_cast<std::uint16_t>(10 * channels), bits);
    for (std::size_t i = 0; i < valuesInFile; ++i) b.Ext(1.0L);
    return b.str();
}

// A value takes 16 bytes, two doubles, so 128 bits is the valid width. The block size stays 16
// whatever bits says, which leaves the width as the sole error of a row.
std::string Spe(std::uint32_t dataBytes, std::uint32_t rate, std::uint16_t bits, std::size_t bytesInFile) {
    return WavHeader(dataBytes, rate, 1, 16, bits).Zeros(bytesInFile).str();
}

// The block size is derived from channels and bits, for example 2 * 16 / 8 = 4, so a row that
// needs a wrong one calls WavHeader itself.
std::string Wav(std::uint32_t dataBytes, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                std::size_t bytesInFile) {
    return WavHeader(dataBytes, rate, channels, static_cast<std::uint16_t>(channels * bits / 8), bits)
        .Zeros(bytesInFile)
        .str();
}

// The period is in milliseconds, and count is signed so that a row can put a negative one into the
// header.
std::string Tim(std::uint16_t kind, float period, std::int32_t count, std::size_t samplesInFile) {
    Bytes b = TimHeader(kind, period, count);
    for (std::size_t i = 0; i < samplesInFile; ++i) b.F32(1.0f);
    return b.str();
}

// The readers add a carriage return and the path to this text. The test checks the full message
// for it, and just the beginning for the others.
const std::string NotValid = "Not a valid file";
const std::string AsciiFormat = "The format of the imported file is not recognized...";

// One row of the table. The file contents are a function, so they are built when the row's test
// runs and not while the tests are being registered.
struct Refusal {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Reader reader;
    std::function<std::string()> bytes;
    std::string message;  // the start of the one message shown; empty for none
};

class RefusedFilesTest : public DataFilesTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFilesTest, RefusesAndKeepsMemory) {
    const Refusal& c = GetParam();
    // Fills the start of the targets with 7 before the reader runs. A reader that stores or clears
    // something there before it has finished its checks is caught by the comparison below.
    for (int i = 0; i < 16; ++i) {
        ImpulseResponse1[i] = ImpulseResponse2[i] = ScopeData[i] = 7;
        DataBank[0][i] = {7, 7};
    }
    for (int band = 0; band < 44; ++band) ThirdOctaveBandValues[0][band] = 7;
    for (auto& v : OctaveBandValues[0]) v = 7;
    const auto path = Write("file.dat", c.bytes());
    Outputs out;

    // An EXPECT, so the messages and the memory are still checked when a file is wrongly accepted.
    EXPECT_FALSE(RunReader(c.reader, path, out));

    const auto messages = TakeMessages();
    if (c.message.empty()) {
        EXPECT_TRUE(messages.empty());
    } else {
        // Stops the test on another number, because the next lines read messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].substr(0, c.message.size()), c.message);
        if (c.message == NotValid) {
            EXPECT_EQ(messages[0], NotValid + "\r" + path);
        }
    }
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(ImpulseResponse1[i], 7);
        ASSERT_EQ(ImpulseResponse2[i], 7);
        ASSERT_EQ(ScopeData[i], 7);
        ASSERT_EQ(DataBank[0][i].Re, 7);
    }
    for (int band = 0; band < 44; ++band) ASSERT_EQ(ThirdOctaveBandValues[0][band], 7);
    for (auto v : OctaveBandValues[0]) ASSERT_EQ(v, 7);
    // The text reader differs from the others: it sets rate and count even when it refuses the
    // text, while the samples stay as they were.
    if (c.reader == Reader::Ascii) {
        EXPECT_EQ(out.rate, 48000);  // the fall-back values of a text that is not understood
        EXPECT_EQ(out.count, 4096);
    } else {
        EXPECT_EQ(out.rate, -5);
        EXPECT_EQ(out.count, -5);
        EXPECT_EQ(out.dataBytes, -5);
        EXPECT_EQ(out.channels, "unchanged");
    }
}

// Some sizes miss by little: 272 bytes are announced and 271 follow. Those near 2^31 and 2^32 turn
// negative in a signed 32-bit int, or overflow it once the header size is added. Periods are
// judged by the rate they give: 0.01 ms is 100000 Hz and exceeds 96000, 5000 ms is 0.2 Hz and
// rounds to 0. The one row with an empty message is a wave header given to the .tim reader, which
// refuses it without a word.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFilesTest,
    ::testing::Values(
        Refusal{"IreDataBeyondFile", Reader::Ire, [] { return Ire(10240, 48000, 1, 1000); }, NotValid},
        Refusal{"IreStereoSecondBlockMissing", Reader::Ire, [] { return Ire(1000, 48000, 2, 100); }, NotValid},
        Refusal{"IreHugeDataSize", Reader::Ire, [] { return Ire(0x7FFFFFF0u, 48000, 1, 10); }, NotValid},
        Refusal{"IreNegativeDataSize", Reader::Ire, [] { return Ire(0x80000000u, 48000, 1, 10); }, NotValid},
        Refusal{"IreTruncatedHeader", Reader::Ire, [] { return Ire(100, 48000, 1, 10).substr(0, 30); }, NotValid},
        Refusal{"IreNotRiff", Reader::Ire, [] { return std::string(200, 'A'); }, NotValid},
        Refusal{"IreZeroBits", Reader::Ire, [] { return Ire(100, 48000, 1, 10, 0); }, NotValid},
        Refusal{"IreRateZero", Reader::Ire, [] { return Ire(100, 0, 1, 10); }, NotValid},
        Refusal{"IreRateAbsurd", Reader::Ire, [] { return Ire(100, 4000000, 1, 10); }, NotValid},
        Refusal{"IreEightChannels", Reader::Ire, [] { return Ire(100, 48000, 8, 80); }, NotValid},
        Refusal{"SpectrumDataBeyondFile", Reader::Spectrum, [] { return Spe(16 * 100, 48000, 128, 16 * 99); },
                NotValid},
        Refusal{"SpectrumWrongBits", Reader::Spectrum, [] { return Spe(160, 48000, 80, 160); }, NotValid},
        Refusal{"SpectrumRateBelowRange", Reader::Spectrum, [] { return Spe(160, 999, 128, 160); }, NotValid},
        Refusal{"ThirdOctaveShort", Reader::ThirdOctave,
                [] { return WavHeader(272, 48000, 1, 8, 64).Zeros(271).str(); }, NotValid},
        Refusal{"OctaveRateAbsurd", Reader::Octave,
                [] { return WavHeader(120, 0xFFFFFFFFu, 1, 8, 64).Zeros(120).str(); }, NotValid},
        Refusal{"TimCountBeyondFile", Reader::Tim, [] { return Tim(1, 0.0208333f, 1000, 999); }, NotValid},
        Refusal{"TimNegativeCount", Reader::Tim, [] { return Tim(1, 0.0208333f, -4, 4); }, NotValid},
        Refusal{"TimZeroPeriod", Reader::Tim, [] { return Tim(0, 0.0f, 4, 4); }, NotValid},
        Refusal{"TimNegativePeriod", Reader::Tim, [] { return Tim(1, -1.0f, 4, 4); }, NotValid},
        Refusal{"TimNaNPeriod", Reader::Tim, [] { return Tim(1, std::numeric_limits<float>::quiet_NaN(), 4, 4); },
                NotValid},
        Refusal{"TimRateAbove96k", Reader::Tim, [] { return Tim(1, 0.01f, 4, 4); }, NotValid},
        Refusal{"TimKind3", Reader::Tim, [] { return Tim(3, 0.0208333f, 4, 4); }, NotValid},
        Refusal{"TimTruncatedHeader", Reader::Tim, [] { return Tim(1, 0.0208333f, 4, 4).substr(0, 12); }, NotValid},
        Refusal{"TimWrongMagicIsSilent", Reader::Tim, [] { return Ire(40, 48000, 1, 4); }, ""},
        Refusal{"WavDataBeyondFile", Reader::WavScope, [] { return Wav(1000, 48000, 1, 16, 998); }, NotValid},
        Refusal{"WavHugeDataSize", Reader::WavImpulse, [] { return Wav(0xFFFFFFF0u, 48000, 2, 16, 64); }, NotValid},
        Refusal{"Wav24Bits", Reader::WavScope, [] { return Wav(96, 48000, 1, 24, 96); }, "Only 16 bit files!"},
        Refusal{"Wav8BitsAsImpulse", Reader::WavImpulse, [] { return Wav(96, 48000, 1, 8, 96); }, "Only 16 bit files!"},
        Refusal{"WavThreeChannels", Reader::WavScope, [] { return Wav(96, 48000, 3, 16, 96); }, NotValid},
        Refusal{"WavBlockAlignWrong", Reader::WavImpulse, [] { return WavHeader(8, 48000, 2, 2, 16).Zeros(8).str(); },
                NotValid},
        Refusal{"WavRateTooLow", Reader::WavImpulse, [] { return Wav(8, 500, 1, 16, 8); }, NotValid},
        Refusal{"AsciiRateRoundsToZero", Reader::Ascii, [] { return std::string("t\n5000\n3\n1\n2\n3\n"); },
                AsciiFormat},
        Refusal{"AsciiDeltaTNotANumberGivesRateOne", Reader::Ascii, [] { return std::string("t\nfast\n10\n"); },
                AsciiFormat},
        Refusal{"AsciiRateAbove96k", Reader::Ascii, [] { return std::string("t\n0.001\n3\n1\n2\n3\n"); }, AsciiFormat},
        Refusal{"AsciiNegativeDeltaT", Reader::Ascii, [] { return std::string("t\n-0.02\n3\n1\n2\n3\n"); },
                AsciiFormat},
        Refusal{"AsciiCountNotWhole", Reader::Ascii, [] { return std::string("t\n0.0208333\n4096.5\n1\n"); },
                AsciiFormat},
        Refusal{"AsciiNegativeCount", Reader::Ascii, [] { return std::string("t\n0.0208333\n-3\n1\n"); }, AsciiFormat},
        Refusal{"AsciiEmpty", Reader::Ascii, [] { return std::string(); }, AsciiFormat}),
    [](const auto& info) { return std::string(info.param.name); });

class MissingFileTest : public DataFilesTest, public ::testing::WithParamInterface<Reader> {};

// The one message names the path. Unlike a text that is not understood, an absent file leaves rate
// at -5 for the text reader too, so its fall-back values must not be set before the file is found.
TEST_P(MissingFileTest, SaysNotFoundAndChangesNothing) {
    ImpulseResponse1[0] = ScopeData[0] = 7;
    Outputs out;
    const auto path = PathOf("absent.file");
    EXPECT_FALSE(RunReader(GetParam(), path, out));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{path + " not found"});
    EXPECT_EQ(out.rate, -5);
    EXPECT_EQ(out.bits, 5);
    EXPECT_EQ(ImpulseResponse1[0], 7);
    EXPECT_EQ(ScopeData[0], 7);
}

// A new entry in Reader has to be added here by hand, or its reader is not run on an absent file.
INSTANTIATE_TEST_SUITE_P(EveryReader, MissingFileTest,
                         ::testing::Values(Reader::Ire, Reader::Spectrum, Reader::ThirdOctave, Reader::Octave,
                                           Reader::Tim, Reader::WavScope, Reader::WavImpulse, Reader::Ascii));

}  // namespace
}  // namespace velquor::test
