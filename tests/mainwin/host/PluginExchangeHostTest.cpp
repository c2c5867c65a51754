// What travels between the host and a plug-in: the 52 parameters, the window
// requests, the exchange of each data type, band values, the self-test and
// plug-ins whose exports fail.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginHostValues.h"
#include "mainwin/host/PluginManager.h"
#include "mainwin/host/SharedMemory.h"
#include "plugins/common/ExchangeLayout.h"
#include "tests/mainwin/host/PluginHostFixture.h"
#include "tests/mainwin/host/testplugin/TestPluginCommands.h"

namespace velquor::test {
namespace {

class ExchangeTest : public PluginHostTest {
protected:
    // The base class comes first because it maps the shared block and creates the host window. The
    // shared values are then reset before the sizes are set, so nothing from an earlier test
    // survives; 4096 is 2 to the power 12, which keeps MLSLength and OrdineFFT in step.
    void SetUp() override {
        PluginHostTest::SetUp();
        ResetSharedState();
        MLSLength = 4096;
        OrdineFFT = 12;
        PcmInBytesInBuffer = 4 * 4096;
        MicPosition = 5;
        PluginSelectionsAllowed = true;
        PluginSetsSelections = false;
    }
    // The scan has to come between the copy and the opening, since it is what files the plug-in in
    // the table. A failed assertion here leaves this helper but not the calling test, which runs
    // on with the failure recorded.
    void Open(const std::string& variant) {
        Install(variant);
        ScanPlugins();
        ASSERT_TRUE(OpenPlugin(variant + ".so"));
    }
};

// Most values are 1000 plus the parameter's number, so two swapped parameters show up at their own
// indices. The globals are filled before the plug-in is opened, and the test sends nothing itself
// afterwards: what it reads back is what the host delivered while scanning and opening.
TEST_F(ExchangeTest, FiftyTwoParametersArriveInTheirOrder) {
    int* integers[] = {&DistSpMic1_AB, &DistSpBarr_AC, &WidthBarr_CD, &DistBarrMic2_DE,       &HeightSp_FG,
                       &HeightBarr_FH, &DistAxis_IL,   &Temperature,  &PcmInSamplingFrequency};
    for (int i = 0; i < 9; ++i) *integers[i] = 1001 + i;  // parameters 1..9
    OrdineFFT = 13;                                       // parameter 10: 8192
    // Parameter 11 is expected as 7, the number of letters in this name; the text itself is
    // checked by its first letter at the end.
    CurrentWindowName = "Hanning";
    // The plug-in answers in whole numbers, so fractional parameters are compared a hundredfold:
    // 12.5 is expected as 1250, and the power value 46.25 further down as 4625.
    AmpliCalibration.ConstantMoltLeftScope = 12.5L;
    AmpliCalibration.ConstantMoltRightScope = 13.5L;
    AmpliCalibration.ConstantMoltSpec = 14.5L;
    AverageRepeat = true;
    BlocksPerCycle = 1016;
    int* custom[] = {&CustomSignFr1,     &CustomSignFr2,     &CustomSignFr3,     &CustomSignFr4,    &CustomSignFr5,
                     &PercCustomSignFr1, &PercCustomSignFr2, &PercCustomSignFr3, &PercCustomSignFr4};
    for (int i = 0; i < 9; ++i) *custom[i] = 1017 + i;  // parameters 17..25
    bool* enabled[] = {&EnabCustomSignFr1, &EnabCustomSignFr2, &EnabCustomSignFr3, &EnabCustomSignFr4,
                       &EnabCustomSignFr5, &EnabCustomSignFr6, &EnabCustomSignWAV};
    for (int i = 0; i < 7; ++i) *enabled[i] = i % 2 == 1;  // parameters 26..32: 0 1 0 1 0 1 0
    PcmInBytesInBuffer = 1033;
    PcmInChannels = 2;
    StepBlocks = 1035;
    MLSType = 19;
    // The six bounds travel first, as parameters 37 to 42, and the three Exists flags follow
    // together as 43 to 45, expected as 1, 0, 1.
    ScopeSelection = {1037, 1038, true};
    IrSelectionA = {1039, 1040, false};
    IrSelectionB = {1041, 1042, true};
    TotPowerPeakLeft = 46.25L;
    TotPowerPeakRight = 47.25L;
    TotPowerRmsLeft = 48.25L;
    TotPowerRmsRight = 49.25L;

    Open("TestPlugin");
    // Element 0 is filler, so that an index equals the parameter's number.
    const int expected[53] = {0,    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 8192, 7,    1250, 1350,
                              1450, 1,    1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 0,    1,
                              0,    1,    0,    1,    0,    1033, 2,    1035, 19,   1037, 1038, 1039, 1040, 1041,
                              1042, 1,    0,    1,    4625, 4725, 4825, 4925, 0,    0,    200};
    for (int i = 1; i <= 52; ++i) {
        // Parameter 50 is the host window's handle, known only at run time, so it is compared
        // separately after the loop.
        if (i == 50) continue;
        EXPECT_EQ(Ask("TestPlugin.so", TestCommand::Parameter, i).c, expected[i]) << "parameter " << i;
    }
    EXPECT_EQ(Ask("TestPlugin.so", TestCommand::Parameter, 50).c, static_cast<int>(hostWindow_->handle()));
    EXPECT_EQ(Ask("TestPlugin.so", TestCommand::WindowName, 0).c, 'H');
}

// Every parameter is the plug-in's to read only: one that writes through them changes nothing of the host's (a
// selection bound of -123456789, an Exists flag holding 0x5A, no bool at all, a sample rate that is no rate).
TEST_F(ExchangeTest, ParametersWrittenByAPluginStayTheHosts) {
    int* integers[] = {
        &DistSpMic1_AB,      &DistSpBarr_AC,      &WidthBarr_CD,     &DistBarrMic2_DE,        &HeightSp_FG,
        &HeightBarr_FH,      &DistAxis_IL,        &Temperature,      &PcmInSamplingFrequency, &ScopeSelection.Start,
        &ScopeSelection.End, &IrSelectionA.Start, &IrSelectionA.End, &IrSelectionB.Start,     &IrSelectionB.End};
    // Fifteen different values, 100 to 114, so a changed or exchanged one is reported with its
    // index.
    for (int i = 0; i < 15; ++i) *integers[i] = 100 + i;
    ScopeSelection.Exists = IrSelectionB.Exists = true;
    IrSelectionA.Exists = false;
    Extended* numbers[] = {&TotPowerPeakLeft, &TotPowerPeakRight, &TotPowerRmsLeft, &TotPowerRmsRight};
    for (int i = 0; i < 4; ++i) *numbers[i] = -20.5L - i;
    CurrentWindowName = "Hanning";

    // The plug-in is neither scanned nor opened here; the parameters are sent to it by file name
    // alone.
    Install("PlainCPluginWritesParameters");
    SendMainToPlugParam("PlainCPluginWritesParameters.so", 77);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(*integers[i], 100 + i) << i;
    // The flags are first looked at as raw bytes, because reading a bool that holds something
    // other than 0 or 1 is undefined and could pass by accident. Their truth values are compared
    // only after that.
    for (const bool* flag : {&ScopeSelection.Exists, &IrSelectionA.Exists, &IrSelectionB.Exists}) {
        unsigned char byte = 0;
        std::memcpy(&byte, flag, 1);
        EXPECT_LE(byte, 1u);
    }
    EXPECT_TRUE(ScopeSelection.Exists && IrSelectionB.Exists && !IrSelectionA.Exists);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*numbers[i], -20.5L - i) << i;
    EXPECT_EQ(CurrentWindowName, "Hanning");
}

TEST_F(ExchangeTest, WindowRequestsGetTheHostsOutputsAndForcedSelectionsOnlyWhenAllowed) {
    MicPosition = 7;
    IrPeakIndex1 = 11;
    IrPeakIndex2 = 12;
    Open("TestPlugin");
    // The plug-in tells what it found in the window values when the host called it during opening:
    // both peak indices and the microphone position set above.
    const Report seen = Ask("TestPlugin.so", TestCommand::SeenOutputs);
    EXPECT_EQ(seen.b, 11);
    EXPECT_EQ(seen.c, 12);
    EXPECT_EQ(seen.d, 7);
    PluginWindowInfo info;
    PluginSetWindowInfoMode("TestPlugin.so", info);
    EXPECT_EQ(info.S13, 7);
    EXPECT_EQ(info.S8, "Right-B-H");
    EXPECT_EQ(info.S15, 400);
    // This variant forces no selection, so the flag stays as SetUp left it.
    EXPECT_FALSE(PluginSetsSelections);

    // The same forcing plug-in runs with selections refused and then allowed. PluginSetsSelections
    // is true in both rounds, as it tells that the plug-in asks for selections;
    // PluginSelectionsAllowed decides whether the bounds are taken. Scope therefore stays at
    // -1..-1 in the first round and becomes 100..200 in the second.
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // Back to the empty selection with bounds of -1, so that each round shows its own effect.
        ScopeSelection = IrSelectionA = IrSelectionB = TimeSelection{};
        PluginSelectionsAllowed = allowed;
        PluginWindowInfo forced;
        Install("TestPluginForced");
        PluginSetWindowInfoMode("TestPluginForced.so", forced);
        EXPECT_TRUE(PluginSetsSelections);
        EXPECT_EQ(forced.S8, "Hanning");
        EXPECT_EQ(ScopeSelection.Start, allowed ? 100 : -1);
        EXPECT_EQ(ScopeSelection.End, allowed ? 200 : -1);
        EXPECT_EQ(ScopeSelection.Exists, allowed);
        EXPECT_EQ(IrSelectionA.Start, allowed ? 300 : -1);
        EXPECT_FALSE(IrSelectionB.Exists);  // one bound is -1
    }
}

TEST_F(ExchangeTest, ForcedSelectionWithANegativeBoundIsRefusedAndReportedOnce) {
    // The plug-in forces Scope INT_MIN..INT_MAX, A 0..INT_MAX and B 999999999..5.
    Install("TestPluginAbsurdRequests");
    ScopeSelection = IrSelectionA = IrSelectionB = TimeSelection{};
    // Both calls make the same bad request, yet one message is expected after the loop: a repeated
    // refusal is not reported again.
    for (int call = 0; call < 2; ++call) {
        PluginWindowInfo info;
        PluginSetWindowInfoMode("TestPluginAbsurdRequests.so", info);
    }
    // One negative bound refuses the whole selection: the end, INT_MAX, would have been acceptable
    // alone but stays -1 with the start.
    EXPECT_EQ(ScopeSelection.Start, -1);
    EXPECT_EQ(ScopeSelection.End, -1);
    EXPECT_FALSE(ScopeSelection.Exists);
    EXPECT_EQ(IrSelectionA.Start, 0);  // large bounds are the spectra's to limit
    EXPECT_TRUE(IrSelectionA.Exists);
    // The order of the bounds is not a reason to refuse, so a start of 999999999 is taken although
    // the plug-in's end is 5.
    EXPECT_EQ(IrSelectionB.Start, 999999999);
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("-2147483648"), std::string::npos) << messages[0];
}

// The peak indices go to the plug-in as the host's own values; one that names
// no element of the impulse responses does not come back into the host.
TEST_F(ExchangeTest, PeakIndicesOutsideTheResponsesStayTheHosts) {
    Install("TestPluginAbsurdRequests");  // writes -123456789 and 2000000000
    IrPeakIndex1 = 11;
    IrPeakIndex2 = 12;
    PluginWindowInfo info;
    PluginSetWindowInfoMode("TestPluginAbsurdRequests.so", info);
    EXPECT_EQ(IrPeakIndex1, 11);
    EXPECT_EQ(IrPeakIndex2, 12);
    // The structure handed back is corrected too, so a caller that reads the indices from it gets
    // the host's values and not the plug-in's.
    EXPECT_EQ(info.S11, 11);
    EXPECT_EQ(info.S12, 12);
}

TEST_F(ExchangeTest, TimeActionSendsBothChannelsTakesThemBackAndFindsThePeaksAgain) {
    Open("TestPlugin");
    // The last index is included, so 4097 values are set. Channel 2 has one clear negative peak of
    // -0.75 at 300, while its other values stay at or below 0.001.
    for (int k = 0; k <= MLSLength; ++k) {
        ImpulseResponse1[static_cast<std::size_t>(k)] = std::sin(k * 0.01L);
        ImpulseResponse2[static_cast<std::size_t>(k)] = k == 300 ? -0.75L : 0.001L * k / MLSLength;
    }
    // The copy is made before the element after the last is set to 5, and serves both as the
    // reference for the unchanged round trip and as the base for the doubled one.
    const std::vector<Extended> before1(ImpulseResponse1.begin(), ImpulseResponse1.begin() + MLSLength + 2);
    ImpulseResponse1[static_cast<std::size_t>(MLSLength + 1)] = 5;  // beyond N: never sent nor overwritten
    IrPeak1 = IrPeak2 = 99;                                         // stale
    IrPeakIndex1 = 7;
    IrPeakIndex2 = 9;
    // No gain has been set yet, so this first action must bring every value back exactly as it was
    // sent.
    RunPluginAction("TestPlugin.so", 200);
    for (int k = 0; k <= MLSLength; ++k)
        ASSERT_EQ(ImpulseResponse1[static_cast<std::size_t>(k)], before1[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(IrPeak2, 0.75L);   // the peak is a magnitude
    EXPECT_EQ(IrPeakIndex1, 7);  // the values are found again, the indices are kept
    EXPECT_EQ(IrPeakIndex2, 9);
    EXPECT_EQ(IrNormPeak2, IrPeak2);

    // With a gain of 2 the value at 300 goes from -0.75 to -1.5 and the peak found again is 1.5.
    // This shows that the plug-in's results reach the host, which the unchanged first round could
    // not prove.
    Ask("TestPlugin.so", TestCommand::SetActionGain, 2);
    RunPluginAction("TestPlugin.so", 200);
    EXPECT_EQ(ImpulseResponse2[300], -1.5L);
    EXPECT_EQ(IrPeak2, 1.5L);
    EXPECT_EQ(ImpulseResponse1[100], 2 * before1[100]);
    EXPECT_EQ(ImpulseResponse1[static_cast<std::size_t>(MLSLength + 1)], 5.0L);
    const Report actions = Ask("TestPlugin.so", TestCommand::Actions);
    EXPECT_EQ(actions.b, 2);
    EXPECT_EQ(actions.c, MLSLength);
    EXPECT_TRUE(TakeMessages().empty());
}

// With a scheme that exchanges nothing, the gain of 2 cannot reach the host's value, so 0.5 stays
// 0.5. The action is still counted once, and the host still searches for the peak afterwards,
// finding 0.5.
TEST_F(ExchangeTest, AllNoneSchemeStillActs) {
    Open("TestPluginAllNone");
    ImpulseResponse1[10] = 0.5L;
    Ask("TestPluginAllNone.so", TestCommand::SetActionGain, 2);
    RunPluginAction("TestPluginAllNone.so", 204);
    EXPECT_EQ(Ask("TestPluginAllNone.so", TestCommand::Actions).b, 1);
    EXPECT_EQ(ImpulseResponse1[10], 0.5L);
    EXPECT_EQ(IrPeak1, 0.5L);
}

TEST_F(ExchangeTest, FrequencyActionMovesBinsBetweenTheSchemesBanks) {
    Open("TestPluginFreq");  // bank 0 -> plug-in bank 0, plug-in bank 0 -> DataBank 3
    // Bin k holds k/2 and -k/4, so each bin is recognisable: bin 100 is 50 and -25, and arrives
    // doubled as 100 and -50.
    for (int k = 0; k <= FFTLength(); ++k) DataBank[0][static_cast<std::size_t>(k)] = {k * 0.5, -k * 0.25};
    // A marker just past the last exchanged bin, to catch a copy that runs one element too far.
    DataBank[3][static_cast<std::size_t>(FFTLength() + 1)] = {42, 42};
    Ask("TestPluginFreq.so", TestCommand::SetActionGain, 2);
    RunPluginAction("TestPluginFreq.so", 201);
    EXPECT_EQ(DataBank[3][100].Re, 100.0);
    EXPECT_EQ(DataBank[3][100].Im, -50.0);
    EXPECT_EQ(DataBank[3][static_cast<std::size_t>(FFTLength())].Re, FFTLength() * 1.0);
    EXPECT_EQ(DataBank[3][static_cast<std::size_t>(FFTLength() + 1)].Re, 42.0);
    EXPECT_EQ(DataBank[0][100].Re, 50.0);  // the source is left alone
}

TEST_F(ExchangeTest, PluginThatHandsNothingBackLeavesTheHostsDataAlone) {
    struct Case {
        const char* variant;
        int slot;
    };
    for (const Case& c : {Case{"TestPluginNoSharePluginToMain", 200}, Case{"TestPluginHighBank", 208},
                          Case{"TestPluginFreqHighBank", 209}}) {
        SCOPED_TRACE(c.variant);
        // Clears the table and the folder, so the scan in Open meets this case's plug-in alone.
        StartOver();
        Open(c.variant);
        // The responses and the spectra are both filled, because the variants differ in the kind
        // of data they exchange and neither kind may change.
        for (int k = 0; k <= MLSLength; ++k) {
            ImpulseResponse1[static_cast<std::size_t>(k)] = 1 + k * 0.5L;
            ImpulseResponse2[static_cast<std::size_t>(k)] = -2 - k * 0.25L;
        }
        for (int k = 0; k <= FFTLength(); ++k) {
            DataBank[1][static_cast<std::size_t>(k)] = {7.0 + k, -7.0};
            DataBank[3][static_cast<std::size_t>(k)] = {3.0, 3.0 * k};
        }
        RunPluginAction(std::string(c.variant) + ".so", c.slot);
        // Some variants may cause a box; it is dropped because the data alone is under test here.
        TakeMessages();
        // The first, second, middle and last elements stand for the whole range, so a partial copy
        // at either end is noticed.
        for (int k : {0, 1, MLSLength / 2, MLSLength}) {
            EXPECT_EQ(ImpulseResponse1[static_cast<std::size_t>(k)], 1 + k * 0.5L) << k;
            EXPECT_EQ(ImpulseResponse2[static_cast<std::size_t>(k)], -2 - k * 0.25L) << k;
        }
        for (int k : {0, 1, FFTLength() / 2, FFTLength()}) {
            EXPECT_EQ(DataBank[3][static_cast<std::size_t>(k)].Re, 3.0) << k;
            EXPECT_EQ(DataBank[3][static_cast<std::size_t>(k)].Im, 3.0 * k) << k;
        }
    }
}

TEST_F(ExchangeTest, ScopeExchangeIsCutToTheBlockAndReportedOnce) {
    Open("TestPluginScope");
    // Two bytes make one value, and the last index is included: 2000000 / 2 + 1 = 1000001.
    PcmInBytesInBuffer = 2 * 1000000;  // 1,000,001 values: more than ScopeData and the block hold
    RunPluginAction("TestPluginScope.so", 207);
    RunPluginAction("TestPluginScope.so", 207);
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The message gives the number of values kept, 419481, while the plug-in is told the last
    // index, 419480, as counting starts at 0.
    EXPECT_NE(messages[0].find("419481"), std::string::npos);
    EXPECT_EQ(Ask("TestPluginScope.so", TestCommand::Actions).c, 419480);
}

TEST_F(ExchangeTest, SelfTestPassesOnlyWithTheFactorsAndGivesBankFourBack) {
    // The whole bank is filled, not just the bins in use, so the comparison after each self-test
    // covers every element it might have overwritten.
    for (int k = 0; k < DataBankElements; ++k) DataBank[4][static_cast<std::size_t>(k)] = {k * 1.0, 0.5 - k};
    const std::vector<ComplexValue> before(DataBank[4].begin(), DataBank[4].end());
    struct Case {
        const char* variant;
        bool passes;
    };
    for (const Case& c :
         {Case{"TestPluginFreq", true}, Case{"TestPluginFreqNoFactors", false}, Case{"TestPlugin", false}}) {
        SCOPED_TRACE(c.variant);
        Install(c.variant);
        // The self-test works on a file that is merely installed, without a scan or an opening. A
        // failing one has to restore the bank as well, so the comparison below follows each case.
        EXPECT_EQ(TestPluginDataExchange(std::string(c.variant) + ".so"), c.passes);
        EXPECT_TRUE(
            std::equal(before.begin(), before.end(), DataBank[4].begin(),
                       [](const ComplexValue& a, const ComplexValue& b) { return a.Re == b.Re && a.Im == b.Im; }));
    }
    // A self-test that fails gives false without a box; a missing export, tried next, gives false
    // and names itself.
    EXPECT_TRUE(TakeMessages().empty());
    Install("TestPluginNoTestActionNow");
    EXPECT_FALSE(TestPluginDataExchange("TestPluginNoTestActionNow.so"));
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "TestPluginNoTestActionNow.soTestActionNow?");
}

TEST_F(ExchangeTest, SelfTestOnAnOpenPluginKeepsItsData) {
    Open("TestPluginFreq");
    for (int k = 0; k <= FFTLength(); ++k) DataBank[0][static_cast<std::size_t>(k)] = {k + 0.5, k - 0.5};
    RunPluginAction("TestPluginFreq.so", 201);  // the plug-in's bank 0 now holds DataBank 0
    EXPECT_TRUE(TestPluginDataExchange("TestPluginFreq.so"));
    // The plug-in is asked for its bank 0 directly, and the shared block is read without going
    // through DataBank. The host's own copy therefore cannot hide a bank that the self-test
    // changed.
    PluginSharePluginToMain("TestPluginFreq.so", FFTLength(), 0);
    std::vector<double> back(2 * static_cast<std::size_t>(FFTLength() + 1));
    UnpackFrequencyElements(SharedMemoryView(), static_cast<std::size_t>(FFTLength() + 1), back.data());
    for (int k : {0, 1, FFTLength() / 2, FFTLength()}) {
        // Each element unpacks to two doubles, the real part at 2k and the imaginary part at 2k +
        // 1; for k = 1 they are 1.5 and 0.5.
        EXPECT_EQ(back[2 * static_cast<std::size_t>(k)], k + 0.5) << k;
        EXPECT_EQ(back[2 * static_cast<std::size_t>(k) + 1], k - 0.5) << k;
    }
}

TEST_F(ExchangeTest, MissingExportsAreNamedAndSkipped) {
    struct Case {
        const char* variant;
        const char* message;
    };
    for (const Case& c :
         {Case{"TestPluginNoActionNow", "TestPluginNoActionNow.so ActionNow?"},
          Case{"TestPluginNoMainToPlugParam", "TestPluginNoMainToPlugParam.so MainToPlugParam?"},
          Case{"TestPluginNoShareMainToPlugin", "TestPluginNoShareMainToPlugin.so ShareMainToPlugin?"},
          Case{"TestPluginNoGetSharedMemoryScheme", "TestPluginNoGetSharedMemoryScheme.so GetSharedMemoryScheme?"}}) {
        SCOPED_TRACE(c.variant);
        StartOver();
        Install(c.variant);
        ScanPlugins();
        // Boxes shown during the scan are dropped, so the one looked for must come from the
        // opening or the action.
        TakeMessages();
        // None of these exports is needed for opening: the plug-in still opens, and the action
        // reports what it lacks.
        ASSERT_TRUE(OpenPlugin(std::string(c.variant) + ".so"));
        RunPluginAction(std::string(c.variant) + ".so", 200);
        const auto messages = TakeMessages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), c.message), messages.end());
    }
}

TEST_F(ExchangeTest, OctaveValuesReachTheHostsRows) {
    Open("TestPlugin");
    // Both rows start at 1, so a band that still holds 1 after the call is one that was left
    // alone, as at third-octave index 9 and octave index 15.
    std::fill(&ThirdOctaveBandValues[0][0], &ThirdOctaveBandValues[0][0] + 44, 1.0L);
    std::fill(&OctaveBandValues[0][0], &OctaveBandValues[0][0] + OctaveBands, 1.0L);
    PluginGetOctaveValues("TestPlugin.so", 200, ThirdOctaveBandValues[0], OctaveBandValues[0]);
    EXPECT_EQ(ThirdOctaveBandValues[0][9], 1.0L);
    EXPECT_EQ(ThirdOctaveBandValues[0][43], 9999.0L);
    EXPECT_EQ(OctaveBandValues[0][0], -9999.0L);
    EXPECT_EQ(OctaveBandValues[0][15], 1.0L);
}

constexpr const char* ThrowingFile = "TestPluginThrows.so";
constexpr int ThrowingSlot = 211;

// A plug-in whose export lets an exception out: the host goes on with its own
// data as they were, says which export failed, and takes nothing from a
// plug-in whose data or action did not go through.
class FailureTest : public ExchangeTest {
protected:
    // Opening and setting the gain happen while no export is told to throw, so both go through.
    // The responses are filled afterwards with values that are all exact in binary, which lets
    // ResponsesAsBefore compare with equality.
    void SetUp() override {
        ExchangeTest::SetUp();
        Open("TestPluginThrows");
        Ask(ThrowingFile, TestCommand::SetActionGain, 2);  // an action that goes through doubles both channels
        for (int k = 0; k <= MLSLength; ++k) {
            ImpulseResponse1[static_cast<std::size_t>(k)] = 0.25L + k;
            ImpulseResponse2[static_cast<std::size_t>(k)] = -0.5L * k;
        }
        TakeMessages();
    }
    void TearDown() override {
        // The variable belongs to the whole process and would make later tests throw if it were
        // left set.
        unsetenv("TP_THROW_IN");
        ExchangeTest::TearDown();
    }
    // The plug-in runs in this process and obeys the variable at the time of the call, so a
    // plug-in that is already open can be switched; the last argument, 1, lets a new name replace
    // the old one.
    static void ThrowIn(const char* exportName) { setenv("TP_THROW_IN", exportName, 1); }
    static bool ResponsesAsBefore() {
        for (int k = 0; k <= MLSLength; ++k) {
            if (ImpulseResponse1[static_cast<std::size_t>(k)] != 0.25L + k) return false;
            if (ImpulseResponse2[static_cast<std::size_t>(k)] != -0.5L * k) return false;
        }
        return true;
    }
};

TEST_F(FailureTest, AnActionThatThrowsLeavesTheResponsesAndIsReportedOnce) {
    // The plug-in's banks were doubled when ActionNow threw; a send that threw left a bank unfilled.
    for (const char* name :
         {"ActionNow", "ShareMainToPlugin", "SharePluginToMain", "GetSharedMemoryScheme", "SetWindowInfoMode"}) {
        SCOPED_TRACE(name);
        ThrowIn(name);
        // The second run fails in the same way but adds no message. Each new export name in the
        // outer loop gets its own, so reports are held back per export and not per plug-in.
        for (int run = 0; run < 2; ++run) EXPECT_NO_THROW(RunPluginAction(ThrowingFile, ThrowingSlot));
        EXPECT_TRUE(ResponsesAsBefore());
        const auto messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], std::string("Plugin ") + ThrowingFile + ": " + name + " failed (" + name + " gave up)");
    }
    unsetenv("TP_THROW_IN");
    // Five kinds of failure have not shut the plug-in out, and its gain of 2 still holds: element
    // 10 was 0.25 + 10 and becomes 20.5.
    RunPluginAction(ThrowingFile, ThrowingSlot);  // the same plug-in, working again
    EXPECT_EQ(ImpulseResponse1[10], 2 * 10.25L);
}

TEST_F(FailureTest, OtherExportsThatThrowGiveTheirDefaults) {
    ThrowIn("TestActionNow");
    EXPECT_NO_THROW(EXPECT_FALSE(TestPluginDataExchange(ThrowingFile)));

    ThrowIn("GetPlugViewValue");
    // Starts at 1 so that the 0 expected below must have come from the call.
    Extended value = 1;
    EXPECT_NO_THROW(value = PluginGetPlugViewValue(ThrowingFile, ComplexValue{5, 0}, ThrowingSlot));
    EXPECT_EQ(value, 0.0L);

    ThrowIn("GetOctaveValues");
    EXPECT_NO_THROW(PluginGetOctaveValues(ThrowingFile, ThrowingSlot, ThirdOctaveBandValues[0], OctaveBandValues[0]));
    const auto messages = TakeMessages();
    // One message for each of the three exports, in the order of the calls, so the last one is
    // about the band values.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[2].find("GetOctaveValues failed"), std::string::npos) << messages[2];
}

}  // namespace
}  // namespace velquor::test
