/*
 * Checks how BuildOutputSignal takes the output period from a WAV file, along two routes with
 * different rules. A custom signal (type 22) copies as much of a matching file as the period holds
 * and leaves the rest silent. A user MLS (type 0) takes a file only if its format and size fit;
 * otherwise the computed sequence stays and the option is switched off, both in UseCustomMLS and
 * in the settings. The tests set the fixture's shared state, write a file where they need one,
 * build, and then read samples, shown messages and settings.
 */
#include <gtest/gtest.h>

#include "core/signal/PrelithBinding.h"
#include "core/signal/StimulusBuilder.h"
#include "platform/MessageBox.h"
#include "tests/core/signal/StimulusFixture.h"

namespace velquor {
namespace {

// n 16-bit samples 1000, 1001, ... (or 8-bit bytes 0, 1, ...).
std::string Ramp16(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) {
        // Starting at 1000 keeps file samples apart from silence, and sample i shows its own place
        // in the file. The longest ramp here, 5000 samples, ends at 5999, well inside 16 bits.
        const int v = 1000 + i;
        // WAV samples are stored low byte first: 1000 = 0x03E8 becomes E8 03.
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    return bytes;
}

class CustomWavTest : public test::StimulusFixture {
protected:
    void SetUp() override {
        // The base class goes first, so that nothing it sets can overwrite the choices below.
        StimulusFixture::SetUp();
        SetSignal(22, 12);
        AddedSignalSamples = 0;  // a WAV signal has the plain 2^n - 1 period
        EnabCustomSignWAV = true;
        // Only the path is set here. Each test writes the file it needs, and MissingFileIsNamed
        // relies on there being none.
        SignNameWAV = (temp_ / "signal.wav").string();
    }
};

// A short file is not repeated: 100 samples leave 3995 zeros, and this is no reason for a message.
TEST_F(CustomWavTest, ShortFileFillsTheStartOfThePeriod) {
    test::WriteWavFile(SignNameWAV, 1, 48000, 16, Ramp16(100));
    BuildOutputSignal();
    ASSERT_EQ(Period(), 4095);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Sample(i), 1000 + i) << i;
    for (int i = 100; i < 4095; ++i) ASSERT_EQ(Sample(i), 0) << i;
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(CustomWavTest, LongFileIsCutAtThePeriod) {
    test::WriteWavFile(SignNameWAV, 1, 48000, 16, Ramp16(5000));
    BuildOutputSignal();
    EXPECT_EQ(Sample(4094), 1000 + 4094);
    // These four bytes would hold file samples 4095 and 4096 if the copy ran on past the period.
    for (int b = SignalBytes; b < SignalBytes + 4; ++b) EXPECT_EQ(SignalBuffer[b], 0) << b;
}

TEST_F(CustomWavTest, DataSizeBeyondTheFileReadsOnlyWhatIsThere) {
    // The last argument is the data size claimed in the header: 1000000 bytes, where only 20
    // follow. Sample 10 must therefore be silence.
    test::WriteWavFile(SignNameWAV, 1, 48000, 16, Ramp16(10), 1000000);
    BuildOutputSignal();
    EXPECT_EQ(Sample(9), 1009);
    EXPECT_EQ(Sample(10), 0);
}

TEST_F(CustomWavTest, FormatMismatchIsReportedAndNotCopied) {
    struct Case { int channels, bits; };
    // The output stays at one channel of 16 bits, so the cases differ from it in width, in
    // channels and in width again.
    for (const Case c : {Case{1, 8}, Case{2, 16}, Case{1, 24}}) {
        // Shown messages add up over the builds, so they are cleared for the count of exactly one
        // to hold in each round.
        testing_hooks::ClearShownMessages();
        test::WriteWavFile(SignNameWAV, c.channels, 48000, c.bits, std::string(8000, '\x55'));
        BuildOutputSignal();
        ASSERT_EQ(ShownTexts().size(), 1u);
        EXPECT_NE(ShownTexts()[0].find(SignNameWAV), std::string::npos);
        EXPECT_NE(ShownTexts()[0].find("Please select another output signal"), std::string::npos);
        EXPECT_EQ(Sample(0), 0);
        // Sample 3000 starts at byte 6000, still inside the 8000 bytes of the file, so a copy
        // would show here too.
        EXPECT_EQ(Sample(3000), 0);
    }
}

// Files of other codings, each at the output width its samples would match.
struct CodingCase {
    const char* name;
    int bits;
    std::uint16_t tag, subFormat;
    const char* coding;
};
// Tag 0xFFFE marks the extensible header, where the sub-format names the coding; its 3 means the
// same as a plain tag of 3.
const CodingCase NotPcm[] = {
    {"float", 32, 3, 0, "IEEE floating point"},
    {"A-law", 8, 6, 0, "A-law"},
    {"mu-law", 8, 7, 0, "mu-law"},
    {"extensible float", 32, 0xFFFE, 3, "IEEE floating point"},
};

TEST_F(CustomWavTest, SamplesThatAreNotIntegerPcmAreRefused) {
    for (const CodingCase& c : NotPcm) {
        SCOPED_TRACE(c.name);
        testing_hooks::ClearShownMessages();
        SetOutput(1, c.bits);
        test::WriteWavFile(SignNameWAV, 1, 48000, c.bits, std::string(4 * 4095, '\x55'), -1, c.tag, c.subFormat);
        BuildOutputSignal();
        ASSERT_EQ(ShownTexts().size(), 1u);
        EXPECT_NE(ShownTexts()[0].find("does not hold integer PCM samples"), std::string::npos) << ShownTexts()[0];
        EXPECT_NE(ShownTexts()[0].find(c.coding), std::string::npos) << ShownTexts()[0];
        EXPECT_NE(ShownTexts()[0].find(SignNameWAV), std::string::npos);
        // Compared with the file's byte and not with 0, because 8-bit output stores silence as
        // 0x80.
        for (int i : {0, 1, 2000}) EXPECT_NE(SignalBuffer[i], 0x55) << i;
    }
}

TEST_F(CustomWavTest, ExtensiblePcmPlays) {
    test::WriteWavFile(SignNameWAV, 1, 48000, 16, Ramp16(100), -1, 1, 1);
    BuildOutputSignal();
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_EQ(Sample(99), 1099);
}

TEST_F(CustomWavTest, MissingFileIsNamed) {
    BuildOutputSignal();
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(ShownTexts()[0], SignNameWAV + " not found. Please select another output signal");
    // The period keeps its full length without the file: 4095 samples of 2 bytes.
    EXPECT_EQ(SignalBytes, 2 * 4095);
}

TEST_F(CustomWavTest, OnlyTheCustomSignalTypeUsesTheFile) {
    test::WriteWavFile(SignNameWAV, 1, 48000, 16, Ramp16(100));
    // Changes the type alone; EnabCustomSignWAV and the file name stay set and must have no
    // effect.
    SetSignal(21, 12);
    BuildOutputSignal();
    EXPECT_EQ(Sample(0), 0);
    EXPECT_NE(Sample(1), 1001);
}

class UserMlsTest : public test::StimulusFixture {
protected:
    void SetUp() override {
        StimulusFixture::SetUp();
        SetSignal(0, 10);
        SetMlsSequence(10);
        UseCustomMLS = true;
        CustomMLSFileName = (temp_ / "user.wav").string();
        // Stored as well, so that the tests can see a switch-off reach the settings and not just
        // the variable.
        Settings().WriteBool("MLS", "UseCustomMLS", true);
    }
};

TEST_F(UserMlsTest, MatchingFileReplacesThePeriod) {
    // Up to one spare frame is accepted: the period needs 2046 bytes, and files of 2046, 2047 and
    // 2048 pass.
    for (int extra : {0, 1, 2}) {
        test::WriteWavFile(CustomMLSFileName, 1, 48000, 16, Ramp16(1023) + std::string(extra, '\x7F'));
        BuildOutputSignal();
        for (int i = 0; i < 1023; ++i) ASSERT_EQ(Sample(i), 1000 + i) << extra << " " << i;
        // A spare byte is 0x7F, so it would show here if it were copied along.
        EXPECT_EQ(SignalBuffer[SignalBytes], 0) << extra;
        EXPECT_TRUE(UseCustomMLS);
    }
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(UserMlsTest, NarrowFileCopiesExactlyThePeriod) {
    SetOutput(2, 8);
    std::string bytes;
    for (int i = 0; i < 2046; ++i) bytes += static_cast<char>(i & 0x7F);
    // The two spare bytes make one more 8-bit stereo frame. They are not zero, so that copying
    // them would be noticed below.
    test::WriteWavFile(CustomMLSFileName, 2, 48000, 8, bytes + "\x01\x02");
    BuildOutputSignal();
    ASSERT_EQ(SignalBytes, 2046);
    for (int b = 0; b < 2046; ++b) ASSERT_EQ(SignalBuffer[b], b & 0x7F) << b;
    EXPECT_EQ(SignalBuffer[2046], 0);
    EXPECT_EQ(SignalBuffer[2047], 0);
}

TEST_F(UserMlsTest, MismatchShowsBothFormatsAndSwitchesTheFileOff) {
    // Stereo doubles the data to 4092 bytes, and the message's bytes/sample counts a whole frame:
    // 2 channels x 2 bytes = 4.
    test::WriteWavFile(CustomMLSFileName, 2, 44100, 16, Ramp16(2 * 1023));
    BuildOutputSignal();
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(ShownTexts()[0],
              "Custom MLS File format not equal to OUTPUT format!\r\rWAV file data bytes = 4092 - Required data bytes = "
              "2046\rWAV file channels = 2 - Required channels = 1\rWAV file sample rate = 44100 - Required sample "
              "rate = 48000\rWAV file bytes/sample = 4 - Required bytes/sample = 2\rWAV file bit resolution = 16 - "
              "Required bit resolution = 16\r\rFunction disabled");
    EXPECT_FALSE(UseCustomMLS);
    // The default is true, so false can only come from a stored value.
    EXPECT_FALSE(Settings().ReadBool("MLS", "UseCustomMLS", true));
    EXPECT_EQ(Sample(0), MLSSequence[1] == -1 ? 16384 : -16384);  // the computed MLS stays
}

TEST_F(UserMlsTest, WrongSizeOrBitsIsRefused) {
    struct Case { int bits, dataBytes; };
    // One byte more than the accepted spare frame, one byte too few, and the right byte count at
    // the wrong width.
    for (const Case c : {Case{16, 2046 + 3}, Case{16, 2045}, Case{8, 2046}}) {
        // The refusal in the round before cleared the option; without this the next file would not
        // be tried.
        UseCustomMLS = true;
        testing_hooks::ClearShownMessages();
        test::WriteWavFile(CustomMLSFileName, 1, 48000, c.bits, std::string(static_cast<std::size_t>(c.dataBytes), 'x'));
        BuildOutputSignal();
        EXPECT_EQ(ShownTexts().size(), 1u) << c.dataBytes;
        EXPECT_FALSE(UseCustomMLS);
        // A copied file would give 0x7878 = 30840 here, while the computed MLS gives 16384 or
        // -16384.
        EXPECT_NE(Sample(0), ('x' | ('x' << 8)));
    }
}

TEST_F(UserMlsTest, SamplesThatAreNotIntegerPcmAreRefused) {
    for (const CodingCase& c : NotPcm) {
        SCOPED_TRACE(c.name);
        UseCustomMLS = true;
        testing_hooks::ClearShownMessages();
        SetOutput(1, c.bits);
        // Exactly one period, 4092 bytes at 32 bits or 1023 at 8, so the size cannot be the reason
        // for the refusal.
        const int bytes = 1023 * c.bits / 8;
        test::WriteWavFile(CustomMLSFileName, 1, 48000, c.bits, std::string(bytes, '\x55'), -1, c.tag, c.subFormat);
        BuildOutputSignal();
        ASSERT_EQ(ShownTexts().size(), 1u);
        EXPECT_NE(ShownTexts()[0].find("does not hold integer PCM samples"), std::string::npos) << ShownTexts()[0];
        EXPECT_NE(ShownTexts()[0].find(c.coding), std::string::npos) << ShownTexts()[0];
        EXPECT_FALSE(UseCustomMLS);
        EXPECT_FALSE(Settings().ReadBool("MLS", "UseCustomMLS", true));
        EXPECT_NE(SignalBuffer[0], 0x55);
    }
}

// The custom signal plays such a file as far as it goes; an MLS cut short is refused as a whole.
TEST_F(UserMlsTest, HeaderClaimingMoreDataThanTheFileHoldsIsRefused) {
    // The right size in the header, but the file ends after 600 of the 1023 samples.
    test::WriteWavFile(CustomMLSFileName, 1, 48000, 16, Ramp16(600), 2046);
    BuildOutputSignal();
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(ShownTexts()[0], "Custom MLS File " + CustomMLSFileName +
                                   " is shorter than its header says!\r\rWAV file data bytes = 2046 - Data bytes in "
                                   "the file = 1200\r\rFunction disabled");
    EXPECT_FALSE(UseCustomMLS);
    EXPECT_EQ(Sample(0), MLSSequence[1] == -1 ? 16384 : -16384);  // the computed MLS stays
}

// The latency calibration's start offset moves the period of a user file as
// it moves the generated one: file sample i is played as sample (i + S) mod P.
TEST_F(UserMlsTest, StartOffsetMovesTheFilesPeriod) {
    struct Case { int channels, bits; bool calibrated; int wrap, shift; };
    // A negative offset counts back from the end: -5 becomes 1023 - 5 = 1018, so file sample 10
    // plays at 1028 mod 1023 = 5. Without the manual calibration Wrap has no effect.
    for (const Case c : {Case{1, 16, true, 100, 100}, Case{2, 8, true, -5, 1018}, Case{1, 16, false, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " x " << c.bits << " bits, Wrap " << c.wrap
                                        << (c.calibrated ? " calibrated" : " not calibrated"));
        SetOutput(c.channels, c.bits);
        LatencyTimeCalibManual = c.calibrated;
        Wrap = c.wrap;
        // 16 bits: the ramp 1000, 1001, ...; 8 bits: byte i % 200 in channel 1, one more in channel 2.
        auto fileSample = [&c](int i, int ch) -> std::int64_t { return c.bits == 8 ? i % 200 + ch - 128 : 1000 + i; };
        std::string bytes = Ramp16(1023);
        // 8-bit WAV samples are unsigned with silence at 128, so the signed value -128 is written
        // as byte 0. The largest byte is 199 + 1 = 200.
        if (c.bits == 8) {
            bytes.clear();
            for (int i = 0; i < 1023; ++i)
                for (int ch = 0; ch < c.channels; ++ch) bytes += static_cast<char>(fileSample(i, ch) + 128);
        }
        test::WriteWavFile(CustomMLSFileName, c.channels, 48000, c.bits, bytes);
        BuildOutputSignal();
        ASSERT_TRUE(ShownTexts().empty());
        for (int i = 0; i < 1023; ++i)
            for (int ch = 0; ch < c.channels; ++ch) ASSERT_EQ(Sample((i + c.shift) % 1023, ch), fileSample(i, ch)) << i;
    }
}

// The file stands in for the generated sequence only: the sweep, the sine and
// the custom signal keep their own period, and the choice of the file stays.
TEST_F(UserMlsTest, SignalsThatAreNoMlsKeepTheirOwnPeriod) {
    struct Case { int type, fileSamples; };
    // A sine period of 1024 samples holds a file of 1024 as exactly as an MLS period holds one of 1023.
    for (const Case c : {Case{21, 1024}, Case{20, 1023}}) {
        SCOPED_TRACE(c.type);
        SetSignal(c.type, 10);
        test::WriteWavFile(CustomMLSFileName, 1, 48000, 16, Ramp16(c.fileSamples));
        BuildOutputSignal();
        EXPECT_TRUE(ShownTexts().empty());
        EXPECT_TRUE(UseCustomMLS);
        // The default is false here, so true proves that the stored choice is still there.
        EXPECT_TRUE(Settings().ReadBool("MLS", "UseCustomMLS", false));
        ASSERT_EQ(Period(), 1024);
        for (int i : {0, 1, 2, 30, 500}) EXPECT_NE(Sample(i), 1000 + i) << i;
    }
}

TEST_F(UserMlsTest, VanishedFileIsReportedAndSwitchedOff) {
    // No file was written, so the path set in SetUp leads nowhere. Unlike a missing custom signal
    // file, this also switches the option off.
    BuildOutputSignal();
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(ShownTexts()[0], "Custom MLS File (" + CustomMLSFileName + ") not found\rFunction Disabled");
    EXPECT_FALSE(UseCustomMLS);
    EXPECT_FALSE(Settings().ReadBool("MLS", "UseCustomMLS", true));
}

}  // namespace
}  // namespace velquor
