// The RIFF/WAVE header reader and writer, and the .tim header reader.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

// The defaults are values the test headers do not hold, so a field the reader never reached still
// shows -7, 7 or "stale" and can be told from one it set.
struct Header {
    int fileBytes = -7, rate = -7, dataBytes = -7;
    std::uint8_t blockAlign = 7, bits = 7;
    std::string channels = "stale";
    bool valid = false;
    std::int64_t payloadAt = -1;
};

// ReadWavHeader leaves the file open where it stopped, so the position has to be taken before
// CloseReadFile ends the read.
Header Read(const std::string& path) {
    Header h;
    h.valid = ReadWavHeader(path, h.fileBytes, h.rate, h.dataBytes, h.blockAlign, h.bits, h.channels);
    h.payloadAt = ReadFilePosition();
    CloseReadFile();
    return h;
}

using WavHeaderTest = DataFilesTest;

TEST_F(WavHeaderTest, ReadsEveryFieldAndStopsAtThePayload) {
    const auto h = Read(Write("a.wav", WavHeader(1000, 44100, 2, 4, 16).str() + std::string(1000, 'x')));
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.fileBytes, 1044);
    EXPECT_EQ(h.rate, 44100);
    EXPECT_EQ(h.dataBytes, 1000);
    EXPECT_EQ(h.blockAlign, 4);
    EXPECT_EQ(h.bits, 16);
    EXPECT_EQ(h.channels, "STEREO");
    EXPECT_EQ(h.payloadAt, 44);
}

TEST_F(WavHeaderTest, SkipsAListChunkBeforeTheFormat) {
    Bytes b;
    // A RIFF size of 0 does not make the header invalid. The LIST chunk takes 8 bytes of id and
    // length plus 6 of text, which moves the payload from 44 to 58.
    b.Text("RIFF").U32(0).Text("WAVE").Text("LIST").U32(6).Text("abcdef");
    const std::string plain = WavHeader(8, 48000, 1, 2, 16).str();
    b.Text(plain.substr(12)).Zeros(8);
    const auto h = Read(Write("list.wav", b.str()));
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.rate, 48000);
    EXPECT_EQ(h.dataBytes, 8);
    EXPECT_EQ(h.channels, "MONO");
    EXPECT_EQ(h.payloadAt, 44 + 14);
}

TEST_F(WavHeaderTest, AnOddListWithoutItsPadByteStillReads) {
    Bytes b;
    b.Text("RIFF").U32(0).Text("WAVE").Text("LIST").U32(5).Text("abcde");  // no pad byte
    // RIFF pads odd chunks to an even length, but here the format chunk starts right after the
    // fifth byte, at 12 + 8 + 5 = 25. Skipping a pad byte unconditionally would lose the "f" of
    // "fmt ".
    b.Text(WavHeader(8, 22050, 2, 4, 16).str().substr(12)).Zeros(8);
    const auto h = Read(Write("unpadded.wav", b.str()));
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.rate, 22050);
    EXPECT_EQ(h.channels, "STEREO");
    EXPECT_EQ(h.dataBytes, 8);
    EXPECT_EQ(h.payloadAt, 44 + 13);
}

TEST_F(WavHeaderTest, SkipsALongerFormatChunkAndChunksBeforeData) {
    // Headers as general audio tools write them: an 18-byte format chunk, then a "fact" chunk.
    Bytes b;
    b.Text("RIFF").U32(0).Text("WAVE").Text("fmt ").U32(18).U16(1).U16(1).U32(8000).U32(16000).U16(2).U16(16);
    // The leading U16(0) completes the 18-byte format chunk. With 12 + 26 + 12 + 8 bytes ahead of
    // it, the payload starts at 58 of 62.
    b.U16(0).Text("fact").U32(4).U32(2).Text("data").U32(4).U16(1).U16(2);
    const auto h = Read(Write("tool.wav", b.str()));
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.rate, 8000);
    EXPECT_EQ(h.bits, 16);
    EXPECT_EQ(h.dataBytes, 4);
    EXPECT_EQ(h.payloadAt, static_cast<std::int64_t>(b.size()) - 4);
}

TEST_F(WavHeaderTest, WithoutRiffIsInvalidButFieldsAreStillRead) {
    std::string bytes = WavHeader(20, 22050, 1, 2, 16).str() + std::string(20, '\0');
    // Just the id changes, so the chunks behind it still parse in little-endian order and fill the
    // fields although the result is false.
    bytes.replace(0, 4, "RIFX");
    const auto h = Read(Write("x.wav", bytes));
    EXPECT_FALSE(h.valid);
    EXPECT_EQ(h.rate, 22050);
    EXPECT_EQ(h.dataBytes, 20);
    EXPECT_EQ(h.channels, "MONO");
}

TEST_F(WavHeaderTest, ChannelCountAndFieldWidths) {
    auto three = Read(Write("3.wav", WavHeader(0, 48000, 3, 6, 16).str()));
    EXPECT_EQ(three.channels, "STEREO");
    auto aligned = Read(Write("4.wav", WavHeader(0, 48000, 2, 4, 16).str()));
    EXPECT_EQ(aligned.blockAlign, 4);
    EXPECT_EQ(aligned.bits, 16);
}

TEST_F(WavHeaderTest, ATruncatedHeaderIsInvalidAndKeepsTheMissingFields) {
    // Thirty bytes end inside the byte rate at 28 to 31. The rate at 24 to 27 is complete, while
    // the bits at 34 and the data size at 40 are missing and keep the defaults of Header.
    const auto h = Read(Write("short.wav", WavHeader(8, 48000, 1, 2, 16).str().substr(0, 30)));
    EXPECT_FALSE(h.valid);
    EXPECT_EQ(h.rate, 48000);
    EXPECT_EQ(h.dataBytes, -7);  // never reached
    EXPECT_EQ(h.bits, 7);
}

TEST_F(WavHeaderTest, WriterLaysOutTheFortyFourBytes) {
    ASSERT_TRUE(WriteWavHeader(PathOf("empty.wav"), 0, 44100, 2, 16, "MONO"));
    ASSERT_TRUE(CloseWriteFile());
    EXPECT_EQ(ReadFileBytes(PathOf("empty.wav")), WavHeader(0, 44100, 1, 2, 16).str());

    // The fourth argument is the size of one sample in one channel: 10 bytes times two channels
    // gives the block align of 20 and a byte rate of 48000 * 20 = 960000.
    ASSERT_TRUE(WriteWavHeader(PathOf("st.ire"), 100, 48000, 10, 80, "STEREO"));
    ASSERT_TRUE(CloseWriteFile());
    const auto h = Read(PathOf("st.ire"));
    // 100 + 44, taken from the stated data size: no payload was written and the file holds just 44
    // bytes.
    EXPECT_EQ(h.fileBytes, 144);
    EXPECT_EQ(h.blockAlign, 20);
    const std::string bytes = ReadFileBytes(PathOf("st.ire"));
    ASSERT_EQ(bytes.size(), 44u);
    // The unsigned casts matter because 960000 is 0x0EA600, and its byte 0xA6 would turn negative
    // as a signed char and spoil the OR.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8 |
                  static_cast<unsigned char>(bytes[30]) << 16,
              960000);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x88\x00\x00\x00", 4));  // 100 + 36
}

// The temporary file beside the target must not need a longer name than the
// target: a name of the longest length a folder allows is saved too, and the
// folder holds nothing else afterwards.
TEST_F(WavHeaderTest, TheLongestFileNameIsSavedAndNoTemporaryStays) {
    const std::filesystem::path folder = temp_ / "long";
    std::filesystem::create_directory(folder);
    for (std::size_t length : {5u, 240u, 255u}) {
        // The length includes ".wav", so 5 gives "n.wav" and 255 gives 251 letters plus the
        // extension.
        const std::string path = (folder / (std::string(length - 4, 'n') + ".wav")).string();
        ASSERT_TRUE(WriteWavHeader(path, 0, 44100, 2, 16, "MONO")) << length;
        ASSERT_TRUE(CloseWriteFile()) << length;
        EXPECT_EQ(ReadFileBytes(path).size(), 44u) << length;
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
        EXPECT_EQ(entries, 1) << length;
        // The folder must be empty again, or the next length would count two entries.
        std::filesystem::remove(path);
    }
}

TEST_F(WavHeaderTest, OnlyTheFirstSixCharactersOfTheChannelTextCount) {
    ASSERT_TRUE(WriteWavHeader(PathOf("m.wav"), 0, 8000, 2, 16, "MONO"));
    ASSERT_TRUE(CloseWriteFile());
    ASSERT_TRUE(WriteWavHeader(PathOf("s.wav"), 0, 8000, 2, 16, "STEREOPHONIC"));
    ASSERT_TRUE(CloseWriteFile());
    EXPECT_EQ(Read(PathOf("m.wav")).channels, "MONO");
    EXPECT_EQ(Read(PathOf("s.wav")).channels, "STEREO");
}

// count is what the header claims and samplesInFile what is written after it; valid and rate are
// the expected results.
struct TimCase {
    const char* name;
    std::uint16_t kind;
    float period;
    std::int32_t count;
    int samplesInFile;
    bool valid;
    int rate;
};

class TimHeaderTest : public DataFilesTest, public ::testing::WithParamInterface<TimCase> {};

TEST_P(TimHeaderTest, JudgesTheHeader) {
    const TimCase& c = GetParam();
    Bytes b = TimHeader(c.kind, c.period, c.count);
    for (int i = 0; i < c.samplesInFile; ++i) b.F32(0.5f);
    int fileBytes = 0, rate = -1, dataBytes = 0;
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channels;
    std::int16_t kind = -1;
    const bool valid =
        ReadFloatDataHeader(Write("t.tim", b.str()), fileBytes, rate, dataBytes, blockAlign, bits, channels, kind);
    // This holds for refused headers too: the reader stops right behind the header whatever its
    // verdict.
    EXPECT_EQ(ReadFilePosition(), TimHeaderBytes);
    CloseReadFile();
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(kind, c.kind);
    // The sizes follow the claimed count: CountBeyondFile expects 400 although 16 bytes of samples
    // exist.
    EXPECT_EQ(dataBytes, 4 * c.count);
    EXPECT_EQ(fileBytes, 4 * c.count + 858);
    EXPECT_EQ(blockAlign, 4);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(channels, "MONO");
}

// The rate is 1000 divided by the period in ms: 0.0208333 gives 48000, while 0.001 gives 1000000
// and 2.0 gives 500, both reported yet refused. A zero or negative period gives rate 0. Kind3
// differs from Rate48k in its kind alone.
INSTANTIATE_TEST_SUITE_P(Cases, TimHeaderTest,
                         ::testing::Values(TimCase{"Rate48k", 1, 0.0208333f, 4, 4, true, 48000},
                                           TimCase{"Kind3", 3, 0.0208333f, 4, 4, false, 48000},
                                           TimCase{"ZeroPeriod", 0, 0.0f, 4, 4, false, 0},
                                           TimCase{"NegativePeriod", 0, -0.02f, 4, 4, false, 0},
                                           TimCase{"RateAbove96k", 0, 0.001f, 4, 4, false, 1000000},
                                           TimCase{"RateBelow1k", 0, 2.0f, 4, 4, false, 500},
                                           TimCase{"CountBeyondFile", 2, 0.0208333f, 100, 4, false, 48000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFilesTest, TimHeaderWithWrongMarkersIsInvalid) {
    Bytes b;
    // The second marker is 0xFFFE where TimHeader writes 0xFFFF; the period is that of the
    // accepted 48 kHz case.
    b.U16(0xABCD).U16(0xFFFE).U16(0).F32(0.0208333f).U32(0);
    int fileBytes = 0, rate = 0, dataBytes = 0;
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channels;
    std::int16_t kind = 0;
    EXPECT_FALSE(
        ReadFloatDataHeader(Write("m.tim", b.str()), fileBytes, rate, dataBytes, blockAlign, bits, channels, kind));
    CloseReadFile();
}

}  // namespace
}  // namespace velquor::test
