// Limits and special cases of the readers and of ExportImpulseWav.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

// Runs the readers and the exporter on files built in the test. Results land in the shared global
// arrays, so the tests check those and the out values below.
class ReaderEdgeTest : public DataFilesTest {
protected:
    int count_ = 0, rate_ = 0, dataBytes_ = 0, fileBytes_ = 0;
    std::uint8_t blockAlign_ = 0, bits_ = 0;
    std::string channels_;

    bool Ascii(const std::string& text) {
        return LoadAsciiImpulse(ImpulseResponse1, Write("a.txt", text), count_, rate_, blockAlign_, bits_, channels_);
    }
    bool WavImpulse(const std::string& path, bool normalise) {
        return LoadWavAsImpulse(ImpulseResponse1, ImpulseResponse2, path, dataBytes_, rate_, blockAlign_, bits_,
                                channels_, normalise);
    }
    // Decodes the 16-bit little-endian samples behind a 44-byte header. The length comes from the
    // two low bytes of the size field alone, so this suits data below 65536 bytes.
    std::vector<std::int16_t> Samples(const std::string& path) {
        const std::string bytes = ReadFileBytes(path);
        const std::size_t dataEnd =
            44 + (static_cast<unsigned char>(bytes[40]) | static_cast<unsigned char>(bytes[41]) << 8);
        std::vector<std::int16_t> s;
        for (std::size_t i = 44; i + 1 < dataEnd; i += 2)
            s.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8));
        return s;
    }
};

TEST_F(ReaderEdgeTest, LongMonoWaveIsCutAt262144Samples) {
    // 300000 samples exceed the limit of 262144, which is 524288 bytes. Sample 262143 holds 143
    // and sample 262144 would hold 144, so a zero there shows that the rest was dropped.
    Bytes b = WavHeader(600000, 48000, 1, 2, 16);
    for (int i = 0; i < 300000; ++i) b.U16(static_cast<std::uint16_t>(i % 1000));
    const auto path = Write("long.wav", b.str());
    ASSERT_TRUE(LoadWavAsScope(ScopeData, path, dataBytes_, rate_, blockAlign_, bits_, channels_));
    EXPECT_EQ(dataBytes_, 524288);
    EXPECT_EQ(ScopeData[262143], 262143 % 1000);
    EXPECT_EQ(ScopeData[262144], 0);
    ASSERT_TRUE(WavImpulse(path, false));
    EXPECT_EQ(dataBytes_, 524288);
    EXPECT_EQ(ImpulseResponse1[262143], 262143 % 1000);
    EXPECT_EQ(ImpulseResponse1[262144], 0);
}

// The file holds the pairs (4096, -16384) and (8192, 2). The peak over both channels is 16384, so
// 4096 becomes 0.25 and -16384 becomes -1. With a factor per channel, 8192 would come out as 1
// instead of 0.5. Dividing by a power of two is exact, which allows plain equality.
TEST_F(ReaderEdgeTest, NormaliseUsesOneFactorForBothChannels) {
    const auto path =
        Write("st.wav", WavHeader(8, 48000, 2, 4, 16).U16(4096).U16(0x10000 - 16384).U16(8192).U16(2).str());
    ASSERT_TRUE(WavImpulse(path, true));
    EXPECT_EQ(ImpulseResponse1[0], 0.25L);
    EXPECT_EQ(ImpulseResponse1[1], 0.5L);
    EXPECT_EQ(ImpulseResponse2[0], -1.0L);
    EXPECT_EQ(ImpulseResponse2[1], 2 / 16384.0L);

    const auto zeros = Write("z.wav", WavHeader(8, 48000, 1, 2, 16).Zeros(8).str());
    // A silent file has no peak to divide by. The 5 shows that the zeros are really written over
    // old contents.
    ImpulseResponse1[0] = 5;
    ASSERT_TRUE(WavImpulse(zeros, true));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ImpulseResponse1[i], 0);
}

TEST_F(ReaderEdgeTest, FilesLongerThanTheTargetAreCutToItsCapacity) {
    constexpr int values = ImpulseResponseElements + 50;
    Bytes ire = WavHeader(values * 10, 48000, 1, 10, 80);
    for (int i = 0; i < values; ++i) ire.Ext(i + 0.5L);
    ASSERT_TRUE(LoadImpulseFile(ImpulseResponse1, ImpulseResponse2, Write("big.ire", ire.str()), count_, rate_,
                                blockAlign_, bits_, channels_));
    EXPECT_EQ(count_, ImpulseResponseElements - 1);  // a peak search over 1..Count stays inside
    EXPECT_EQ(ImpulseResponse1[ImpulseResponseElements - 2], ImpulseResponseElements - 2 + 0.5L);
    EXPECT_EQ(ImpulseResponse1[ImpulseResponseElements - 1], 0);

    // Kind 1 goes to the second target, so the scope array must stay zero although the samples are
    // 1.
    Bytes tim = TimHeader(1, 0.0208333f, 300000);
    for (int i = 0; i < 300000; ++i) tim.F32(1.0f);
    ASSERT_TRUE(LoadTimFile(ScopeData, FreeFieldIrData, Write("big.tim", tim.str()), fileBytes_, channels_, blockAlign_,
                            bits_, rate_, count_));
    EXPECT_EQ(count_, FreeFieldIrElements - 1);
    EXPECT_EQ(ScopeData[0], 0);
}

// Kind 2 goes to the second target just as kind 1 does. The period is in milliseconds: 1 /
// 0.0208333 is 48.00008 kHz, which rounds to 48000 Hz.
TEST_F(ReaderEdgeTest, TimOfKindTwoFillsTheImpulseTarget) {
    const auto path = Write("k2.tim", TimHeader(2, 0.0208333f, 2).F32(0.5f).F32(-2).str());
    ASSERT_TRUE(
        LoadTimFile(ScopeData, ImpulseResponse1, path, fileBytes_, channels_, blockAlign_, bits_, rate_, count_));
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(rate_, 48000);
    EXPECT_EQ(ImpulseResponse1[0], 0.5L);
    EXPECT_EQ(ImpulseResponse1[1], -2.0L);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ReaderEdgeTest, AsciiLayoutVariants) {
    // CR LF line ends, a decimal comma, blanks around a number, an exponent and a leading plus are
    // accepted. The second line is the period, 1 ms for 1000 Hz, and the third the number of
    // values.
    ASSERT_TRUE(Ascii("title\r\n1\r\n3\r\n0,5\r\n -1.25e-3 \r\n+2\r\n"));
    EXPECT_EQ(rate_, 1000);
    EXPECT_EQ(count_, 3);
    EXPECT_EQ(ImpulseResponse1[0], 0.5L);
    EXPECT_EQ(ImpulseResponse1[1], -1.25e-3L);
    EXPECT_EQ(ImpulseResponse1[2], 2.0L);
    EXPECT_EQ(blockAlign_, 10);
    EXPECT_EQ(bits_, 80);
    EXPECT_EQ(channels_, "MONO");
    EXPECT_TRUE(TakeMessages().empty());

    // Bad and missing value lines become 0 with one warning.
    ImpulseResponse1.fill(9);
    // Four values are announced: one is good, one is no number, one has 5000 digits and exceeds
    // the extended range, and the last is missing. Slot 4, just past the count, must keep its 9.
    ASSERT_TRUE(Ascii("t\n0.0208333\n4\n1\nabc\n" + std::string(5000, '7') + "\n"));
    EXPECT_EQ(rate_, 48000);
    EXPECT_EQ(count_, 4);
    EXPECT_EQ(ImpulseResponse1[0], 1);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(ImpulseResponse1[i], 0) << i;
    EXPECT_EQ(ImpulseResponse1[4], 9);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Some Data are missing or in wrong format"});
}

TEST_F(ReaderEdgeTest, ExportImpulseWavScalesSaturatesAndBoundsTheRange) {
    ImpulseResponse1[0] = 0.5L;
    ImpulseResponse1[1] = -1.0L;
    ImpulseResponse1[2] = 2.0L;  // above the stated peak: saturates
    ImpulseResponse1[3] = -2.0L;
    ImpulseResponse1[4] = 1.0L / 65534;  // exactly half a step: rounds to even
    const auto path = PathOf("x.wav");
    // Both ends of the range are included, so 0 to 4 gives five samples. With peak 1 the factor is
    // 32767: 0.5 becomes 16383.5 and rounds to 16384, while 2 and -2 stop at the 16-bit limits.
    ASSERT_TRUE(
        ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, 0, 4, 48000, 10, 80, "MONO", "", 1.0L, 0.0L, 32767));
    EXPECT_EQ(Samples(path), (std::vector<std::int16_t>{16384, -32767, 32767, -32768, 0}));

    // A range beyond the arrays is bounded by them.
    ASSERT_TRUE(ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, ImpulseResponseElements - 2, 1 << 30, 48000,
                                 10, 80, "MONO", "", 1.0L, 0.0L, 32767));
    // Two samples remain, from the last two slots: 44 bytes of header, 4 of data and 52 of trailer
    // with an empty comment.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 4u + 20 + 16 + 4 + 12);

    // A peak setting outside 255..32767 is held to that range.
    ASSERT_TRUE(ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, 1, 1, 48000, 10, 80, "MONO", "", 1.0L, 0.0L,
                                 100000));
    EXPECT_EQ(Samples(path), std::vector<std::int16_t>{-32767});
    ASSERT_TRUE(
        ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, 1, 1, 48000, 10, 80, "MONO", "", 1.0L, 0.0L, 0));
    EXPECT_EQ(Samples(path), std::vector<std::int16_t>{-255});
}

TEST_F(ReaderEdgeTest, ExportImpulseWavOfSilenceWritesZeros) {
    const auto path = PathOf("zero.wav");
    // Both stated peaks are zero, so scaling has nothing to divide by and must still give zeros.
    // Slots 0 to 3 in stereo are 4 frames, 8 samples or 16 bytes.
    ASSERT_TRUE(ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, path, 0, 3, 48000, 20, 80, "STEREO", "", 0.0L,
                                 0.0L, 32767));
    EXPECT_EQ(Samples(path), std::vector<std::int16_t>(8, 0));
    ASSERT_TRUE(WavImpulse(path, true));
    EXPECT_EQ(dataBytes_, 16);
    EXPECT_EQ(ImpulseResponse1[0], 0);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace velquor::test
