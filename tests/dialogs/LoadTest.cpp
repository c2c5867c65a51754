// Loading each kind of data file: what reaches the arrays, the selections,
// the stored rates, the windows, captions and recent files; what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include <cstring>

#include "core/dsp/CompensationTables.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/WaveIO.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileWriters.h"
#include "core/signal/SignalBuffer.h"
#include "core/signal/StimulusBuilder.h"
#include "dialogs/LoadFileInformation.h"
#include "dialogs/LoadOpen.h"
#include "tests/dialogs/DialogsFixture.h"

namespace velquor::test {
namespace {

// A sawtooth with a period of 50: it starts at -20/64, passes zero at index 20 and peaks at index
// 49 with 29/64. Whole numbers over 64 are exact in binary, so tests can compare for equality. The
// vector has one extra zero at its end.
std::vector<Extended> Ramp(int n, Extended scale) {
    std::vector<Extended> v(static_cast<std::size_t>(n) + 1, 0.0L);
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = scale * (i % 50 - 20) / 64.0L;
    return v;
}

// Joins two bytes, low one first, into a signed sample. The index counts samples, not frames: with
// two channels, frame 40 is at 80 and 81.
std::int16_t RecBufferSample(int i) {
    return static_cast<std::int16_t>(RecBuffer[2 * i] | (RecBuffer[2 * i + 1] << 8));
}

class LoadTest : public DialogsTest {
protected:
    // The name includes its extension; ext is the file type chosen in the dialog and decides how
    // the file is read. The two can differ, which some tests use.
    bool Open(const std::string& name, const std::string& ext) {
        return OpenLoadFile({Folder(), name, ext, ""});
    }
    // Reads 0 when no rate was ever written, so 0 also proves that a refused load left the
    // settings alone.
    int StoredRate() const { return Settings().ReadInteger("PCM_IN", "Sampling Frequency", 0); }
};

TEST_F(LoadTest, TextImpulseGoesToChannelOneOfAnImpulseWindowAtItsRate) {
    const auto ir = Ramp(300, 1);
    // The fixture runs at 48000 Hz, so a file at 44100 Hz makes the change of rate visible.
    ASSERT_TRUE(ExportImpulseText(ir, {}, PathOf("room.txt"), 300, 44100, 10, 80, "MONO", "t"));
    ScopeData[5] = 3;  // belongs to the old rate
    ASSERT_TRUE(Open("room.txt", ".txt"));
    for (int i : {0, 7, 299}) EXPECT_EQ(ImpulseResponse1[i], ir[i]) << i;
    EXPECT_EQ(ScopeData[5], 0);
    EXPECT_EQ(PcmInSamplingFrequency, 44100);
    EXPECT_EQ(StoredRate(), 44100);
    EXPECT_EQ(Settings().ReadInteger("PCM_OUT", "Sampling Frequency", 0), 44100);
    EXPECT_EQ(host_.Count("CreateNewImp"), 1);
    // The caption is the file name without its extension.
    EXPECT_EQ(host_.ActiveChildCaption(), "room (Loaded)");
    EXPECT_EQ(host_.recentFiles, std::vector<std::string>{PathOf("room.txt")});
    EXPECT_EQ(IrNormPeak1, IrPeak1);
}

// The spectra of a file recorded at another rate are compensated at their own
// frequencies: tables built for the old rate would shift every correction.
TEST_F(LoadTest, CompensationTablesFollowTheRateOfALoadedFile) {
    FreqWeighting = MicCompensation = true;
    WeightType = 1;
    MicCompMode = 0;
    const int freqs[16] = {0, 50, 100, 200, 400, 800, 1000, 2000, 4000, 6000, 8000, 10000, 12500, 15000, 20000, 22000};
    const int gains[16] = {0, -6, -3, -1, 0, 0, 0, 1, 2, 3, 3, 2, 0, -2, -5, -8};
    std::copy(std::begin(freqs), std::end(freqs), MicCompsFreq);
    std::copy(std::begin(gains), std::end(gains), MicCompsGain);
    PcmInSamplingFrequency = PcmOutSamplingFrequency = 44100;
    BuildCompensationTables();
    // Copies, because the next build overwrites the global tables. They serve as the reference for
    // the rate of the file.
    const CompensationTable weighting = WeightingCurve, microphone = MicCompCurve;
    // Back to the old rate with tables to match, so the check at the end can pass only if the load
    // itself builds them again. An index stands for a frequency proportional to the rate: at 44100
    // Hz it lies at 0.919 times its place at 48000 Hz.
    PcmInSamplingFrequency = PcmOutSamplingFrequency = 48000;
    BuildCompensationTables();

    ASSERT_TRUE(ExportImpulseText(Ramp(300, 1), {}, PathOf("room.txt"), 300, 44100, 10, 80, "MONO", "t"));
    ASSERT_TRUE(Open("room.txt", ".txt"));
    for (int k : {2, 93, 1000, 2049}) {
        EXPECT_EQ(WeightingCurve[k], weighting[k]) << k;
        EXPECT_EQ(MicCompCurve[k], microphone[k]) << k;
    }
}

TEST_F(LoadTest, ImpulseFilesKeepTheirBitsAndSelections) {
    const auto left = Ramp(1024, 1), right = Ramp(1024, -0.5);
    // Saving with a plain comment takes the selections from these globals into the trailer. They
    // are changed after the save, so the values seen after the load must come from the file.
    IrSelectionA = {100, 2000, true};
    IrSelectionB = {-1, -1, false};
    ASSERT_TRUE(SaveImpulseFile(left, {}, PathOf("mono.ire"), 1024, 48000, "MONO", "c"));
    ASSERT_TRUE(SaveImpulseFile(left, right, PathOf("stereo.ire"), 1024, 48000, "STEREO", "c"));
    IrSelectionA = {1, 2, false};
    IrSelectionB = {7, 9, true};

    // An impulse window is already open, so the load has to reuse it.
    host_.OpenChild(1, "Impulse Response 1");
    ASSERT_TRUE(Open("mono.ire", ".ire"));
    EXPECT_EQ(host_.Count("CreateNewImp"), 0);  // the open window shows it
    EXPECT_EQ(std::memcmp(ImpulseResponse1.data(), left.data(), 1024 * sizeof(Extended)), 0);
    EXPECT_TRUE(IrSelectionA.Exists);
    EXPECT_EQ(IrSelectionA.Start, 100);
    EXPECT_EQ(IrSelectionA.End, 2000);
    EXPECT_FALSE(IrSelectionB.Exists);
    EXPECT_EQ(IrSelectionB.Start, 7);  // bounds kept

    ASSERT_TRUE(Open("stereo.ire", ".ire"));
    // Comparing bytes is stricter than comparing values. The right channel holds -0.0 at index 20,
    // from -0.5 * 0, which an equality test would accept as a plain zero.
    EXPECT_EQ(std::memcmp(ImpulseResponse2.data(), right.data(), 1024 * sizeof(Extended)), 0);
    EXPECT_EQ(host_.ActiveChildCaption(), "stereo (Loaded)");
}

// Selections of another program's or a damaged trailer that no selection can have
// load as none (their bounds would reach the windows' and plug-ins' arithmetic);
// bounds past the loaded data are a selection like any other, cut at the array.
TEST_F(LoadTest, TrailerSelectionsThatCannotBeLoadAsNone) {
    constexpr int last = ImpulseResponseElements - 1;
    struct Case {
        int start, end;
        bool kept;
        int keptEnd;
    };
    // A selection is kept if it starts within the array and does not end before its start; its end
    // is then cut to the last element. The first case reaches far past the 1024 loaded samples but
    // stays as it is, since the array is the limit. A start equal to the end is valid and selects
    // one element.
    const Case cases[] = {
        {100, 200000, true, 200000},
        {100, last + 1, true, last},
        {0, std::numeric_limits<int>::max(), true, last},
        {last, last, true, last},
        {last + 1, last + 1, false, 0},
        {5000, 100, false, 0},
        {-5, -2, false, 0},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), false, 0},
    };
    const auto ir = Ramp(1024, 1);
    for (const Case& c : cases) {
        const std::string range = std::to_string(c.start) + ".." + std::to_string(c.end);
        ExtraInfoTrailer t = ImpulseResponseTrailer("");
        t.SelAStart = t.SelBStart = c.start;
        t.SelAEnd = t.SelBEnd = c.end;
        ASSERT_TRUE(SaveImpulseFile(ir, {}, PathOf("t.ire"), 1024, 48000, "MONO", t));
        // Marks that no case uses. A refused selection must clear Exists, although it was true,
        // and leave the bounds 11 and 22 as they were.
        IrSelectionA = IrSelectionB = {11, 22, true};
        ASSERT_TRUE(Open("t.ire", ".ire")) << range;
        EXPECT_EQ(IrSelectionA.Exists, c.kept) << range;
        EXPECT_EQ(IrSelectionA.Start, c.kept ? c.start : 11) << range;
        EXPECT_EQ(IrSelectionA.End, c.kept ? c.keptEnd : 22) << range;
        EXPECT_EQ(IrSelectionB.Exists, c.kept) << range;
    }

    std::vector<Extended> scope(600, 1000.0L);
    // The same rule for the scope: a negative start makes the selection invalid, however far the
    // end reaches. The values go through the saved file, then other bounds are set before loading.
    ScopeSelection = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true};
    ASSERT_TRUE(SaveScopeWav(scope, PathOf("s.wav"), 600, 48000, "MONO", ""));
    ScopeSelection = {55, 66, true};
    ASSERT_TRUE(Open("s.wav", ".wav"));
    EXPECT_FALSE(ScopeSelection.Exists);
    EXPECT_EQ(ScopeSelection.Start, 55);
}

TEST_F(LoadTest, FileInformationShowsTheTrailer) {
    IrSelectionA = {100, 2000, true};
    const auto left = Ramp(1024, 1);
    ASSERT_TRUE(SaveImpulseFile(left, {}, PathOf("a.ire"), 1024, 48000, "MONO", "first line\rsecond"));
    const FileInfoView v = ReadFileInformation(PathOf("a.ire"), ".ire");
    EXPECT_EQ(v.Label4, "Impulse Response");
    EXPECT_EQ(v.Label3, "80 bits/sample (f.p.)");
    EXPECT_EQ(v.Label12, "1 channel");
    EXPECT_EQ(v.Label13, "48000 Hz");
    // Both numbers are whole divisions by 1024. The samples take 1024 * 10 = 10240 bytes, and the
    // header and trailer on top do not fill another Kb.
    EXPECT_EQ(v.Label6, "1K samples - 10 Kb");
    EXPECT_EQ(v.Label7, "Selection A: 100-2000");
    // Selection B was never set after the reset in the fixture.
    EXPECT_EQ(v.Label8, "Selection B: NONE");
    EXPECT_EQ(v.Comment, "first line\rsecond");
    EXPECT_TRUE(v.LoadEnabled);
    EXPECT_FALSE(v.Hidden);

    // Two channels: the values of one channel and the file's size, whether the
    // channels lie in blocks (.ire) or interleaved (16-bit wave).
    const auto shownSize = [this](const std::string& name, int valuesPerChannel) {
        const auto bytes = std::filesystem::file_size(temp_ / name);
        return std::to_string(valuesPerChannel / 1024) + "K samples - " + std::to_string(bytes / 1024) + " Kb";
    };
    ASSERT_TRUE(SaveImpulseFile(left, left, PathOf("st.ire"), 1024, 48000, "STEREO", ""));
    EXPECT_EQ(ReadFileInformation(PathOf("st.ire"), ".ire").Label6, shownSize("st.ire", 1024));
    // Interleaved samples, two for each of the 4096 frames passed to the save below. The size line
    // must read 4K, not 8K.
    const std::vector<Extended> frames(2 * 4096, 100.0L);
    ASSERT_TRUE(SaveScopeWav(frames, PathOf("st.wav"), 4096, 48000, "STEREO", ""));
    const FileInfoView wave = ReadFileInformation(PathOf("st.wav"), ".wav");
    EXPECT_EQ(wave.Label12, "2 channels");
    EXPECT_EQ(wave.Label6, shownSize("st.wav", 4096));

    WriteFileBytes(temp_ / ".junk.ire", "not a wave file at all, but long enough for a header ....");
    const FileInfoView bad = ReadFileInformation(PathOf(".junk.ire"), ".ire");
    EXPECT_EQ(bad.Label4, "Not a valid file");
    EXPECT_FALSE(bad.LoadEnabled);
    // An unreadable file yields a view that says so and blocks loading.
    EXPECT_TRUE(bad.Hidden);
}

TEST_F(LoadTest, WaveAsScopeOrAsImpulseResponse) {
    std::vector<Extended> scope(600, 0.0L);
    // Steps of 1000 from -3000 to 3000, repeating after 7 samples. The largest magnitude, 3000,
    // gives the peak of 3000/32768 checked below.
    for (int i = 0; i < 600; ++i) scope[i] = (i % 7) * 1000 - 3000;
    ScopeSelection = {10, 20, true};
    ASSERT_TRUE(SaveScopeWav(scope, PathOf("s.wav"), 600, 32000, "MONO", ""));
    ASSERT_TRUE(Open("s.wav", ".wav"));
    EXPECT_EQ(host_.Count("CreateNewTime"), 1);
    // The samples come in as a recording's calibrated values (the constant is not set: 1).
    EXPECT_EQ(ScopeData[3], scope[3] / 32768);
    EXPECT_EQ(ScopePeakLeft, 3000.0L / 32768);
    EXPECT_EQ(StoredRate(), 32000);
    EXPECT_EQ(Settings().ReadInteger("PCM_IN", "Channels", 0), 1);

    // From here the same extension is read as an impulse response.
    LoadWavAs = 1;
    NormWavIRTo1 = true;
    const auto ir = Ramp(400, 0.5);
    ASSERT_TRUE(ExportImpulseWav(ir, {}, PathOf("i.wav"), 0, 399, 48000, 10, 80, "MONO", "", 0.5, 0, 32767));
    ASSERT_TRUE(Open("i.wav", ".wav"));
    EXPECT_EQ(host_.Count("CreateNewImp"), 1);
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[49]), 1.0, 1e-9);  // NormWavIR1: the peak reads 1
    // Index 21 is one step above zero and the peak is 29 steps, hence 1/29. The tolerance is wider
    // than for the peak because the wave file rounds to 16 bits.
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[21]), 1.0 / 29, 1e-4);
    // The first file had stored 32000, so this shows that the second load wrote its own rate.
    EXPECT_EQ(StoredRate(), 48000);
}

// A mono file under a stereo output makes the output mono: the stimulus is
// built again at once, so the generated signal holds mono frames, not the
// stereo period read as a mono one of twice the length.
TEST_F(LoadTest, AWaveFileOfAnotherOutputChannelCountBuildsTheStimulusForIt) {
    PcmInChannels = 1;
    PcmOutChannels = 2;
    WritePcmOutFormat(2, PcmOutSamplingFrequency, 16, 8190);
    BuildOutputSignal();
    // Kept aside, as the load builds the signal again and changes SignalBytes.
    const int stereoBytes = SignalBytes;
    std::vector<Extended> scope(600, 100.0L);
    // Saved at the current output rate, so the channel count is the one difference that can cause
    // the rebuild.
    ASSERT_TRUE(SaveScopeWav(scope, PathOf("m.wav"), 600, PcmOutSamplingFrequency, "MONO", ""));
    ASSERT_TRUE(Open("m.wav", ".wav"));
    EXPECT_EQ(PcmOutChannels, 1);
    // A mono frame has one 16-bit sample where a stereo frame has two, so the same number of
    // frames takes half the bytes.
    EXPECT_EQ(SignalBytes * 2, stereoBytes);
}

TEST_F(LoadTest, WaveFilesThatDoNotFitTheInputAreRefused) {
    std::vector<Extended> stereo(200, 100.0L);
    ASSERT_TRUE(SaveScopeWav(stereo, PathOf("st.wav"), 100, 48000, "STEREO", ""));
    struct Case {
        int loadAs, inputChannels;
        std::string name, message;
    };
    // An 8-bit file: the header as a 16-bit one would be, with 8 bits.
    std::string eight = ReadFileBytes(temp_ / "st.wav");
    // Offset 34 of a wave header holds the bits per sample.
    eight[34] = 8;
    WriteFileBytes(temp_ / "eight.wav", eight);
    // Three 16-bit channels, as sox writes them (no input mode takes them).
    std::string three = ReadFileBytes(temp_ / "st.wav");
    // Offset 22 holds the channel count and offset 32 the bytes per frame, 3 * 2 = 6. Both are
    // changed so that the header agrees with itself.
    three[22] = 3;
    three[32] = 6;
    WriteFileBytes(temp_ / "three.wav", three);
    EXPECT_EQ(ReadFileInformation(PathOf("three.wav"), ".wav").Label12, "3 channels");
    // The input mode is chosen so that a single check fails. The 8-bit file has two channels and
    // gets a stereo input, so only its sample size is wrong. Three channels are refused under
    // either input mode.
    const std::vector<Case> cases = {
        {0, 1, "st.wav",
         "For loading 2 channel WAV files (Scope Mode), please set 2 Channels Input Mode in Settings/General Window"},
        {1, 1, "st.wav",
         "For loading 2 channel WAV files (Impulse Response Mode), please set 2 Channels Input Mode in "
         "Settings/General Window"},
        {0, 2, "eight.wav", "Only 16 bit files can be loaded"},
        {0, 1, "three.wav", "Only 1 or 2 channel files can be loaded"},
        {1, 2, "three.wav", "Only 1 or 2 channel files can be loaded"},
    };
    for (const Case& c : cases) {
        LoadWavAs = c.loadAs;
        PcmInChannels = c.inputChannels;
        // A mark that a refused file must not overwrite: the checks have to come before the first
        // sample is stored.
        ScopeData[1] = 42;
        TakeMessages();
        EXPECT_FALSE(Open(c.name, ".wav")) << c.message;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(ScopeData[1], 42);
        EXPECT_TRUE(host_.children.empty());
        EXPECT_TRUE(host_.recentFiles.empty());
    }
    // The opposite mismatch: a one-channel wave is refused in scope mode while the input is
    // stereo.
    PcmInChannels = 2;
    LoadWavAs = 0;
    std::vector<Extended> mono(100, 5.0L);
    ASSERT_TRUE(SaveScopeWav(mono, PathOf("m.wav"), 100, 48000, "MONO", ""));
    EXPECT_FALSE(Open("m.wav", ".wav"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"For loading MONO WAV files (Scope Mode), please set 1 Channel "
                                                       "Input Mode in Settings/General Window"});
}

TEST_F(LoadTest, NarrowBandSpectrumNeedsTheSameFftSize) {
    static DataBankArray bank;
    bank.fill({});
    // 8193 values, indexes 0 to 8192: a spectrum file holds one value more than the FFT size it
    // needs, here 2^13 + 1.
    for (int i = 0; i <= 8192; ++i) bank[i] = {i * 0.25, -i * 0.5};
    ASSERT_TRUE(SaveSpectrumFile(bank, "Narrow Band", 4, PathOf("a.spe"), 8193 * 16, 48000, 16, 128, "MONO", ""));

    // The fixture's order 12 means 4096 points, so the file does not fit yet.
    ASSERT_FALSE(Open("a.spe", ".spe"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Current FFT size must be equal to 8K to load this file\rPlease "
                                                       "set the correct size in Settings window"});
    EXPECT_EQ(DataBank[1][5].Re, 0);
    // The plug-in windows are put away for the message and brought back; nothing is refreshed and
    // no window is created.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"Minimize", "Restore"}));

    OrdineFFT = 13;
    ASSERT_TRUE(Open("a.spe", ".spe"));
    EXPECT_EQ(std::memcmp(DataBank[1].data(), bank.data(), 8193 * sizeof(ComplexValue)), 0);
    ASSERT_EQ(host_.children.size(), 1u);
    // The window kind is the ID type stored in the file.
    EXPECT_EQ(host_.children[0].kind, 4);
    EXPECT_EQ(host_.ActiveChildCaption(), "a (Loaded)");
    EXPECT_EQ(host_.Count("RefreshSpectrum"), 1);
    EXPECT_EQ(SpecWindowCount, 1);

    // Lengths no FFT size has: naming a size to set would send the user in circles.
    for (const int values : {5001, 8192, 2}) {
        ASSERT_TRUE(SaveSpectrumFile(bank, "Narrow Band", 4, PathOf("odd.spe"), values * 16, 48000, 16, 128, "MONO",
                                     ""));
        OrdineFFT = 12;
        EXPECT_FALSE(Open("odd.spe", ".spe")) << values;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Not a valid file"}) << values;
    }
}

TEST_F(LoadTest, SpectrumOfAPluginOpensThePluginInANewWindow) {
    // The ID type 12 in the file points to this slot, and the first entry of ToMainScheme names
    // the data bank that receives the spectrum, here bank 3.
    PluginTable[12].FileName = "Imp.so";
    PluginTable[12].ToMainScheme[0] = 3;
    static DataBankArray bank;
    bank.fill({});
    bank[7] = {2, 3};
    // 4097 values fit the fixture's order 12, so the FFT size cannot be a reason for refusal.
    ASSERT_TRUE(SaveSpectrumFile(bank, "Impedance", 12, PathOf("z.spe"), 4097 * 16, 48000, 16, 128, "MONO", ""));
    ASSERT_TRUE(Open("z.spe", ".spe"));
    EXPECT_EQ(DataBank[3][7].Im, 3);
    ASSERT_EQ(host_.children.size(), 1u);
    EXPECT_EQ(host_.children[0].kind, 12);
    // The order matters: the window exists before the plug-in is opened, and the refreshes come
    // last, when the data is in place.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"Cascade", "CreateChildWindow 12", "OpenPlugin Imp.so", "Cascade",
                                                     "RefreshMain", "RefreshTime", "RefreshSpectrum"}));
    // A slot that no loaded plug-in fills is no window's kind.
    PluginTable[12] = PlugInfo{};
    EXPECT_FALSE(Open("z.spe", ".spe"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Not a valid file"});
}

// The stimulus built again for the file's rate takes bank 4 as its work space;
// a plug-in spectrum loaded into that bank stays.
TEST_F(LoadTest, APluginSpectrumInBankFourAtAnotherRateStays) {
    PluginTable[12].FileName = "Imp.so";
    PluginTable[12].ToMainScheme[0] = 4;
    static DataBankArray bank;
    bank.fill({});
    for (int i = 0; i <= 4096; ++i) bank[i] = {1.0 + i, -0.5 * i};
    // The rate differs from the fixture's 48000 Hz, which is what makes the load build the
    // stimulus again.
    ASSERT_TRUE(SaveSpectrumFile(bank, "Impedance", 12, PathOf("z.spe"), 4097 * 16, 44100, 16, 128, "MONO", ""));
    ASSERT_TRUE(Open("z.spe", ".spe"));
    EXPECT_EQ(PcmOutSamplingFrequency, 44100);
    // Fails if the rebuild runs after the spectrum has been put into the bank, as it would write
    // over these values.
    EXPECT_EQ(std::memcmp(DataBank[4].data(), bank.data(), 4097 * sizeof(ComplexValue)), 0);
}

TEST_F(LoadTest, BandFilesFillTheBandValuesOfTheirBank) {
    // Bands 10 to 43 are the 34 values that the file information reports below. Each band holds
    // its own number, so a shift by one place would show.
    for (int b = 10; b <= 43; ++b) ThirdOctaveBandValues[0][b] = b;
    for (int b = 0; b <= 14; ++b) OctaveBandValues[2][b] = -b;
    ASSERT_TRUE(SaveThirdOctaveFile(0, 2, "Third", PathOf("t.spe"), 48000, ""));
    ASSERT_TRUE(SaveOctaveFile(2, 6, "Octave", PathOf("o.spe"), 48000, ""));
    // Resets the bands, so that the values checked after loading come from the files.
    ResetSharedState();
    EXPECT_EQ(ReadFileInformation(PathOf("t.spe"), ".spe").Label6, "34 Values");
    ASSERT_TRUE(Open("t.spe", ".spe"));
    ASSERT_TRUE(Open("o.spe", ".spe"));
    EXPECT_EQ(ThirdOctaveBandValues[0][25], 25);
    EXPECT_EQ(OctaveBandValues[2][14], -14);
    ASSERT_EQ(host_.children.size(), 2u);
    EXPECT_EQ(host_.children[1].kind, 6);
}

TEST_F(LoadTest, TimFilesByKind) {
    std::vector<Extended> v(512, 0.0L);
    // A single peak at index 40 over small values of 0, 0.001 and 0.002.
    for (int i = 0; i < 512; ++i) v[i] = (i == 40) ? 0.5L : 0.001L * (i % 3);
    // The argument after the rate is the kind of the file: 0 goes to the scope, 1 to the impulse
    // response, and 2 is accepted without being read.
    ASSERT_TRUE(SaveTimFile(v, 1, PathOf("scope.tim"), 512, 48000, 0, "scope"));
    ASSERT_TRUE(SaveTimFile(v, 1, PathOf("corr.tim"), 512, 24000, 1, "corr"));
    ASSERT_TRUE(SaveTimFile(v, 1, PathOf("async.tim"), 512, 48000, 2, "async"));

    ASSERT_TRUE(Open("scope.tim", ".tim"));
    EXPECT_FLOAT_EQ(static_cast<float>(ScopeData[40]), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(ScopePeakLeft), 0.5f);
    // The Scope window plays the recording buffer: the peak at 16-bit full scale.
    EXPECT_EQ(RecBufferSample(40), 32767);
    EXPECT_EQ(host_.children.at(0).caption, "scope");
    // A damaged sample plays as silence, the others as before.
    v[41] = std::numeric_limits<Extended>::quiet_NaN();
    ASSERT_TRUE(SaveTimFile(v, 1, PathOf("damaged.tim"), 512, 48000, 0, "damaged"));
    ASSERT_TRUE(Open("damaged.tim", ".tim"));
    EXPECT_EQ(RecBufferSample(40), 32767);
    EXPECT_EQ(RecBufferSample(41), 0);
    // Sample 43 is 0.001, so it plays at 32767 * 0.002, about 65.5. The tolerance of 1 allows
    // either rounding.
    EXPECT_NEAR(RecBufferSample(43), 32767 * 0.001 / 0.5, 1);

    ASSERT_TRUE(Open("corr.tim", ".tim"));
    EXPECT_FLOAT_EQ(static_cast<float>(ImpulseResponse1[40]), 0.5f);
    EXPECT_EQ(IrPeakIndex1, 40);
    EXPECT_EQ(StoredRate(), 24000);
    EXPECT_EQ(host_.children.at(1).caption, "corr");

    // A mark to show that the next load leaves the response alone.
    ImpulseResponse1[40] = 9;
    ASSERT_TRUE(Open("async.tim", ".tim"));
    EXPECT_EQ(ImpulseResponse1[40], 9);  // nothing read
    EXPECT_EQ(host_.children.size(), 2u);
    // Four successful loads in all. The file of kind 2 counts among the recent files although it
    // opens no window.
    EXPECT_EQ(host_.recentFiles.size(), 4u);
}

// A stereo input stays stereo; the file's one channel becomes channel 1 of the
// interleaved scope data (and of the played frames), channel 2 is silent.
TEST_F(LoadTest, AOneChannelScopeTimInAStereoInputFillsChannelOne) {
    PcmInChannels = PcmOutChannels = 2;
    // Twice the fixture's buffer, for two channels.
    PcmInBytesInBuffer = 16384;
    std::vector<Extended> v(512, 0.0L);
    v[40] = 0.5L;
    v[41] = -0.5L;
    ASSERT_TRUE(SaveTimFile(v, 1, PathOf("scope.tim"), 512, 48000, 0, "scope"));
    ScopeData[81] = 7;  // channel 2 of frame 40 before the load
    ASSERT_TRUE(Open("scope.tim", ".tim"));
    // Unlike a wave file, this one does not change the channel counts; its samples are spread over
    // the stereo layout instead. Sample 40 goes to index 80 and sample 41 to index 82.
    EXPECT_EQ(PcmInChannels, 2);
    EXPECT_EQ(PcmOutChannels, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(ScopeData[80]), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(ScopeData[82]), -0.5f);
    EXPECT_EQ(ScopeData[81], 0);
    EXPECT_EQ(ScopeData[83], 0);
    EXPECT_FLOAT_EQ(static_cast<float>(ScopePeakLeft), 0.5f);
    EXPECT_EQ(RecBufferSample(80), 32767);
    EXPECT_EQ(RecBufferSample(81), 0);
    // Scaling by the peak is symmetric: -0.5 / 0.5 * 32767 gives -32767, not -32768.
    EXPECT_EQ(RecBufferSample(82), -32767);
}

TEST_F(LoadTest, AllFilesNoNameAndHostileFilesChangeNothing) {
    const auto left = Ramp(100, 1);
    ASSERT_TRUE(SaveImpulseFile(left, {}, PathOf("a.ire"), 100, 44100, "MONO", ""));
    // The file is valid, but all files is not a type that can be loaded. This is refused without a
    // message: the one message found below belongs to the empty name.
    EXPECT_FALSE(Open("a.ire", ".*"));
    EXPECT_FALSE(OpenLoadFile({Folder(), "", ".ire", ""}));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No File Selected"});

    static DataBankArray bank;
    bank.fill({});
    bank[3] = {1, 1};
    // Both IDs have no window or plug-in to show them. 300 needs both bytes of the field, 0x2C and
    // 0x01, so reading just the low byte would see 44.
    for (int id : {3, 300}) {
        const std::string name = "id" + std::to_string(id) + ".spe";
        ASSERT_TRUE(SaveSpectrumFile(bank, "x", 4, PathOf(name), 4097 * 16, 44100, 16, 128, "MONO", ""));
        // Patch the trailer's ID type (behind 44 + data, the two 10-byte texts).
        std::string bytes = ReadFileBytes(temp_ / name);
        const std::size_t at = 44 + 4097 * 16 + 20;
        bytes[at] = static_cast<char>(id & 0xFF);
        bytes[at + 1] = static_cast<char>(id >> 8);
        WriteFileBytes(temp_ / name, bytes);
        EXPECT_FALSE(Open(name, ".spe"));
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Not a valid file"});
    }
    // A typed name of a file that is not a data file of the chosen type.
    WriteFileBytes(temp_ / "notes.ire", std::string(100, 'x'));
    EXPECT_FALSE(Open("notes.ire", ".ire"));
    // A path that leads out of the folder to a file that does not exist.
    EXPECT_FALSE(Open("../../missing.ire", ".ire"));
    // The valid files above were saved at 44100 Hz, so a refusal that came after the rate was
    // taken over would show here and in the stored settings.
    EXPECT_EQ(PcmInSamplingFrequency, 48000);
    EXPECT_EQ(StoredRate(), 0);
    EXPECT_TRUE(host_.children.empty());
    EXPECT_TRUE(host_.recentFiles.empty());
    EXPECT_EQ(DataBank[1][3].Re, 0);
}

// A load while the card records is refused: the next pass would overwrite the
// loaded response, and the measurement would carry the file's rate instead of
// the one the card runs at.
TEST_F(LoadTest, ALoadWhileRecordingIsRefusedAndChangesNothing) {
    const auto ir = Ramp(300, 1);
    ASSERT_TRUE(ExportImpulseText(ir, {}, PathOf("room.txt"), 300, 44100, 10, 80, "MONO", "t"));
    Recording = true;
    EXPECT_FALSE(Open("room.txt", ".txt"));
    // Cleared before the checks, so the second attempt below runs without it.
    Recording = false;
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(PcmInSamplingFrequency, 48000);
    // The file holds -13/64 at this index, so zero means that nothing was copied.
    EXPECT_EQ(ImpulseResponse1[7], 0);
    EXPECT_TRUE(host_.recentFiles.empty());
    // The same file now loads, which shows that the recording was the reason for the refusal.
    EXPECT_TRUE(Open("room.txt", ".txt"));
    EXPECT_EQ(PcmInSamplingFrequency, 44100);
}

}  // namespace
}  // namespace velquor::test
