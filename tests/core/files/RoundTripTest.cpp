// Every writer's file reads back through its reader: values, header and trailer.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "core/files/ExtraInfoTrailer.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

// The 80 significant bits of two extended values are equal.
::testing::AssertionResult SameBits(Extended a, Extended b) {
    // An extended value takes up to 16 bytes in memory but only 10 carry data; the rest is padding
    // with no fixed contents, so it is left out. Comparing bytes also tells -0 from 0, which ==
    // does not.
    unsigned char x[16] = {}, y[16] = {};
    std::memcpy(x, &a, 10);
    std::memcpy(y, &b, 10);
    if (std::memcmp(x, y, 10) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(a) << " != " << static_cast<double>(b);
}

// Values that exercise every part of the 80-bit format.
std::vector<Extended> AwkwardValues(int n) {
    // The order matters: the text test replaces entries 5 and 8, the largest value and the
    // infinity, by position.
    std::vector<Extended> v = {0.0L,
                               -0.0L,
                               1.0L,
                               -1.0L,
                               1.0L / 3.0L,
                               std::numeric_limits<Extended>::max(),
                               -std::numeric_limits<Extended>::min(),
                               std::numeric_limits<Extended>::denorm_min(),
                               std::numeric_limits<Extended>::infinity(),
                               0.1L};
    // A fixed seed gives the same sequence on each call, so a longer list starts with the shorter
    // one.
    std::mt19937_64 rng(7);
    // A double fills only 53 of the 64 mantissa bits. The factor and the division by 3 below are
    // done in extended precision and fill the low bits too, so a detour through double would be
    // noticed.
    std::normal_distribution<double> dist(0.0, 1.0);
    while (static_cast<int>(v.size()) < n) v.push_back(static_cast<Extended>(dist(rng)) * 1.000000000000001L / 3.0L);
    v.resize(static_cast<std::size_t>(n));
    return v;
}

// A start below 0 stands for no selection.
void SetSelection(TimeSelection& s, int start, int end) {
    s.Start = start;
    s.End = end;
    s.Exists = start >= 0;
}

// Uses EXPECT because ASSERT needs a function returning void; on failure the caller goes on with
// the trailer as it is.
ExtraInfoTrailer TrailerOf(const std::string& path) {
    ExtraInfoTrailer t;
    EXPECT_TRUE(ReadFileInfoTrailer(path, t));
    return t;
}

// A test saves from the shared arrays, clears them with ResetSharedState and loads again, so that
// what it compares comes from the file and not from leftovers.
class RoundTripTest : public DataFilesTest {
protected:
    // A message shown during a round trip fails the test. front() is evaluated only when the list
    // is not empty, as the streamed part runs on failure alone.
    void TearDown() override {
        EXPECT_TRUE(Shown().empty()) << Shown().front().text;
        DataFilesTest::TearDown();
    }
    int count_ = 0, rate_ = 0, dataBytes_ = 0, fileBytes_ = 0;
    std::uint8_t blockAlign_ = 0, bits_ = 0;
    std::string channels_;
};

TEST_F(RoundTripTest, ImpulseResponseMonoIsBitExact) {
    const auto values = AwkwardValues(1024);
    std::copy(values.begin(), values.end(), ImpulseResponse1.begin());
    SetSelection(IrSelectionA, 100, 2000);
    SetSelection(IrSelectionB, -1, -1);
    const auto path = PathOf("mono.ire");
    ASSERT_TRUE(SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, path, 1024, 44100, "MONO", "first\rsecond"));
    // Header, 1024 values of ten bytes, then 52 fixed trailer bytes and the 12 of the comment:
    // 10348 in all.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 10240u + 20 + 16 + 4 + 12 + 2 + 10);

    ResetSharedState();
    ASSERT_TRUE(
        LoadImpulseFile(ImpulseResponse1, ImpulseResponse2, path, count_, rate_, blockAlign_, bits_, channels_));
    EXPECT_EQ(count_, 1024);
    EXPECT_EQ(rate_, 44100);
    EXPECT_EQ(bits_, 80);
    EXPECT_EQ(channels_, "MONO");
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(SameBits(ImpulseResponse1[i], values[i])) << i;
    // The trailer follows the last value directly, so a read running too far would leave its bytes
    // here.
    EXPECT_EQ(ImpulseResponse1[1024], 0.0L);

    const auto t = TrailerOf(path);
    EXPECT_EQ(t.Kind, ExtraInfoKind::ImpResp);
    EXPECT_EQ(t.SelAStart, 100);
    EXPECT_EQ(t.SelAEnd, 2000);
    EXPECT_EQ(t.SelBStart, -1);
    EXPECT_EQ(t.Comment, "first\rsecond");
}

TEST_F(RoundTripTest, ImpulseResponseStereoKeepsBothBlocksAndTheTrailerBehindThem) {
    const auto left = AwkwardValues(1024);
    auto right = AwkwardValues(1100);
    // Dropping the first 76 of 1100 values leaves 1024 that differ from the left channel, so
    // swapped or repeated blocks would show.
    right.erase(right.begin(), right.begin() + 76);
    std::copy(left.begin(), left.end(), ImpulseResponse1.begin());
    std::copy(right.begin(), right.end(), ImpulseResponse2.begin());
    SetSelection(IrSelectionA, 5, 6);
    SetSelection(IrSelectionB, 7, 8);
    const auto path = PathOf("stereo.ire");
    ASSERT_TRUE(SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, path, 1024, 48000, "STEREO", ""));
    // The channels are stored as whole blocks one after the other: 44 + 2 * 10240 = 20524 is where
    // the trailer begins.
    EXPECT_EQ(ReadFileBytes(path).substr(20524, 10), "EXTRAINFO1");

    ResetSharedState();
    ASSERT_TRUE(
        LoadImpulseFile(ImpulseResponse1, ImpulseResponse2, path, count_, rate_, blockAlign_, bits_, channels_));
    EXPECT_EQ(count_, 512);  // values per channel, halved: the caller multiplies by the channels
    EXPECT_EQ(channels_, "STEREO");
    for (int i = 0; i < 1024; ++i) {
        ASSERT_TRUE(SameBits(ImpulseResponse1[i], left[i])) << i;
        ASSERT_TRUE(SameBits(ImpulseResponse2[i], right[i])) << i;
    }
    const auto t = TrailerOf(path);
    EXPECT_EQ(t.SelBStart, 7);
    EXPECT_EQ(t.SelBEnd, 8);
}

TEST_F(RoundTripTest, SpectrumIsBitExact) {
    constexpr int n = 8193;
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    for (int i = 0; i < n; ++i) DataBank[1][i] = {dist(rng), dist(rng)};
    // Negative zero and the smallest denormal survive only if the doubles are stored bit for bit;
    // the memcmp below sees both.
    DataBank[1][5] = {-0.0, std::numeric_limits<double>::denorm_min()};
    // Copied before the reset, which clears the banks. Saving from bank 1 and loading into bank 3
    // shows that the file is not tied to a bank.
    const auto saved = DataBank[1];
    const auto path = PathOf("Overlay1.spe");
    ASSERT_TRUE(
        SaveSpectrumFile(DataBank[1], "Narrow Band(Plugin) ", 4, path, n * 16, 48000, 16, 128, "MONO", "Overlay 1"));
    ResetSharedState();
    ASSERT_TRUE(LoadSpectrumFile(3, path, dataBytes_, rate_, blockAlign_, bits_, channels_));
    EXPECT_EQ(dataBytes_, n * 16);
    EXPECT_EQ(bits_, 128);
    EXPECT_EQ(std::memcmp(DataBank[3].data(), saved.data(), n * sizeof(ComplexValue)), 0);
    EXPECT_EQ(DataBank[3][n].Re, 0.0);

    const auto t = TrailerOf(path);
    EXPECT_EQ(t.Kind, ExtraInfoKind::FFTData);
    EXPECT_EQ(t.IdType, 4);
    EXPECT_EQ(t.SubType, "Narrow Band(Plugin) ");
    EXPECT_EQ(t.Comment, "Overlay 1");
}

TEST_F(RoundTripTest, BandFilesKeepTheirBands) {
    // Multiples of 0.5 and 0.25 are exact as doubles, so equality holds after a trip through the
    // 8-byte values of the file.
    for (int band = 1; band <= 43; ++band) ThirdOctaveBandValues[2][band] = band * 1.5L - 20;
    for (int band = 0; band < OctaveBands; ++band) OctaveBandValues[2][band] = -band * 0.25L;
    ASSERT_TRUE(SaveThirdOctaveFile(2, 6, "Third", PathOf("third.spe"), 48000, "3rd"));
    ASSERT_TRUE(SaveOctaveFile(2, 12, "Octave", PathOf("oct.spe"), 48000, "oct"));
    ResetSharedState();
    ThirdOctaveBandValues[4][9] = 99;
    ASSERT_TRUE(LoadThirdOctaveFile(4, PathOf("third.spe"), dataBytes_, rate_, blockAlign_, bits_, channels_));
    // 34 bands, 10 to 43, of 8 bytes.
    EXPECT_EQ(dataBytes_, 272);
    ASSERT_TRUE(LoadOctaveFile(4, PathOf("oct.spe"), dataBytes_, rate_, blockAlign_, bits_, channels_));
    // 15 bands, 0 to 14, of 8 bytes.
    EXPECT_EQ(dataBytes_, 120);
    EXPECT_EQ(ThirdOctaveBandValues[4][9], 99);  // bands below 10 are not in the file
    for (int band = 10; band <= 43; ++band) EXPECT_EQ(ThirdOctaveBandValues[4][band], band * 1.5L - 20);
    for (int band = 0; band <= 14; ++band) EXPECT_EQ(OctaveBandValues[4][band], -band * 0.25L);
    EXPECT_EQ(OctaveBandValues[4][15], 0);

    auto t = TrailerOf(PathOf("third.spe"));
    EXPECT_EQ(t.Kind, ExtraInfoKind::ThirdOctave);
    EXPECT_EQ(t.IdType, 6);
    // A short sub type comes back padded with blanks to the width of its field.
    EXPECT_EQ(t.SubType, "Third               ");
    t = TrailerOf(PathOf("oct.spe"));
    EXPECT_EQ(t.Kind, ExtraInfoKind::Octave);
    EXPECT_EQ(t.IdType, 12);
    EXPECT_EQ(t.Comment, "oct");
}

TEST_F(RoundTripTest, TimCarriesFloatSamplesRateAndKind) {
    // Interleaved stereo scope data; stride 2 picks channel 2.
    for (int i = 0; i < 600; ++i) ScopeData[i] = (i % 2 ? 1 : -1) * (i * 0.75L);
    const auto path = PathOf("scope.tim");
    // Starting at element 1 with stride 2 takes elements 1, 3, 5 and so on, where the sign is
    // positive, so sample i must be (2 * i + 1) * 0.75. A wrong start would give negative values.
    // Kind 0 sends the file to the scope target on loading.
    ASSERT_TRUE(SaveTimFile(std::span<const Extended>(ScopeData).subspan(1), 2, path, 300, 44100, 0, "comment"));
    EXPECT_EQ(std::filesystem::file_size(path), 14u + 1200u + 140u);
    ResetSharedState();
    ASSERT_TRUE(
        LoadTimFile(ScopeData, ImpulseResponse1, path, fileBytes_, channels_, blockAlign_, bits_, rate_, count_));
    EXPECT_EQ(count_, 300);
    EXPECT_EQ(rate_, 44100);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(ScopeData[i], (2 * i + 1) * 0.75L) << i;
    EXPECT_EQ(ImpulseResponse1[0], 0);

    // Whole numbers from -48 to 48 divided by 32 fit a float exactly. ImpulseResponse2 is not
    // reset in between and serves as the expected data.
    for (int i = 0; i < 4096; ++i) ImpulseResponse2[i] = std::ldexp(static_cast<Extended>(i % 97) - 48, -5);
    ASSERT_TRUE(SaveTimFile(ImpulseResponse2, 1, PathOf("ir.tim"), 4096, 96000, 1, ""));
    ASSERT_TRUE(LoadTimFile(ScopeData, ImpulseResponse1, PathOf("ir.tim"), fileBytes_, channels_, blockAlign_, bits_,
                            rate_, count_));
    EXPECT_EQ(rate_, 96000);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(ImpulseResponse1[i], ImpulseResponse2[i]) << i;
}

TEST_F(RoundTripTest, AsciiTextGivesBackTheSameValues) {
    auto values = AwkwardValues(2000);
    values[8] = 1e-300L;  // no infinities in text
    values[5] = -1e300L;
    std::copy(values.begin(), values.end(), ImpulseResponse1.begin());
    const auto path = PathOf("ir.txt");
    // The rate passes through the text as a period in milliseconds and must round back to 44100.
    // Bit equality of the values needs up to 21 significant digits in the text.
    ASSERT_TRUE(
        ExportImpulseText(ImpulseResponse1, ImpulseResponse2, path, 2000, 44100, 10, 80, "MONO", "Remote\rexporting"));
    ResetSharedState();
    ASSERT_TRUE(LoadAsciiImpulse(ImpulseResponse1, path, count_, rate_, blockAlign_, bits_, channels_));
    EXPECT_EQ(count_, 2000);
    EXPECT_EQ(rate_, 44100);
    EXPECT_EQ(bits_, 80);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(SameBits(ImpulseResponse1[i], values[i])) << i;
    // The carriage return in the comment becomes a blank, because the title must stay one line for
    // the period to be on the second.
    EXPECT_EQ(ReadFileBytes(path).substr(0, 17), "Remote exporting\n");
}

TEST_F(RoundTripTest, ScopeWavKeepsSamplesAndSelection) {
    // Starts at -32768 and wraps once, since 1999 * 37 is 73963, so the samples spread over nearly
    // the whole 16-bit range.
    for (int i = 0; i < 2000; ++i) ScopeData[i] = (i * 37 % 65536) - 32768;
    SetSelection(ScopeSelection, 10, 900);
    const auto path = PathOf("scope.wav");
    ASSERT_TRUE(SaveScopeWav(ScopeData, path, 1000, 48000, "STEREO", "scope"));
    ResetSharedState();
    ASSERT_TRUE(LoadWavAsScope(ScopeData, path, dataBytes_, rate_, blockAlign_, bits_, channels_));
    EXPECT_EQ(dataBytes_, 4000);
    EXPECT_EQ(channels_, "STEREO");
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ScopeData[i], (i * 37 % 65536) - 32768) << i;
    const auto t = TrailerOf(path);
    EXPECT_EQ(t.Kind, ExtraInfoKind::Scope);
    EXPECT_EQ(t.ScopeStart, 10);
    EXPECT_EQ(t.ScopeEnd, 900);
    EXPECT_EQ(t.Comment, "scope");
}

TEST_F(RoundTripTest, ImpulseWavNormalisesBackToPeakOneWithOneFactor) {
    for (int i = 0; i < 512; ++i) {
        ImpulseResponse1[i] = std::sin(i * 0.1L) * 0.25L;
        ImpulseResponse2[i] = std::cos(i * 0.1L) * 0.5L;
    }
    SetSelection(IrSelectionA, 1, 2);
    const auto path = PathOf("ir.wav");
    // The larger of the two stated peaks, 0.5, is sent out as 20000, so both channels are
    // multiplied by 40000 and the first reaches about 10000. Loading divides both by 20000, which
    // turns the amplitudes 0.25 and 0.5 into 0.5 and 1.
    ASSERT_TRUE(ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, 0, 511, 48000, 20, 80, "STEREO",
                                 "Remote exporting", 0.25L, 0.5L, 20000));
    ResetSharedState();
    ASSERT_TRUE(LoadWavAsImpulse(ImpulseResponse1, ImpulseResponse2, path, dataBytes_, rate_, blockAlign_, bits_,
                                 channels_, true));
    EXPECT_EQ(dataBytes_, 512 * 4);
    EXPECT_EQ(ImpulseResponse2[0], 1.0L);  // the peak, 0.5, went out as 20000
    for (int i = 0; i < 512; ++i) {
        ASSERT_NEAR(ImpulseResponse1[i], std::sin(i * 0.1L) * 0.5L, 1.0 / 20000) << i;
        ASSERT_NEAR(ImpulseResponse2[i], std::cos(i * 0.1L), 1.0 / 20000) << i;
    }
    const auto t = TrailerOf(path);
    EXPECT_EQ(t.Kind, ExtraInfoKind::ImpResp);
    EXPECT_EQ(t.SelAStart, 1);
    EXPECT_EQ(t.Comment, "Remote exporting");
}

// Runs on DataFilesTest itself, because RoundTripTest fails a test that shows messages. A rate of
// 0 and an absent directory are the two ways to fail.
TEST_F(DataFilesTest, AFailedSaveKeepsTheFileItWouldReplace) {
    const auto path = Write("keep.ire", "precious");
    EXPECT_FALSE(SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, path, 10, 0, "MONO", ""));
    EXPECT_FALSE(
        SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, PathOf("no/such/dir/x.ire"), 10, 48000, "MONO", ""));
    EXPECT_EQ(ReadFileBytes(path), "precious");
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{path + " could not be written",
                                                        PathOf("no/such/dir/x.ire") + " could not be written"}));
    // Three entries mean that no half-written file was left next to the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.path()), {}), 3);  // config, runtime, keep.ire
}

}  // namespace
}  // namespace velquor::test
