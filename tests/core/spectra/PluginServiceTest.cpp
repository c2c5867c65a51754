#include <QObject>

#include "tests/core/spectra/SpectraFixture.h"

namespace velquor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every host call; the plug-in's window requests come from `request`.
class PluginService : public SpectraTest {
protected:
    void SetUp() override {
        SpectraTest::SetUp();
        for (int slot : {12, 40, 200}) {
            PluginTable[slot].FileName = "p" + std::to_string(slot) + ".so";
            PluginTable[slot].ToMainScheme = {1, 2, 255, 255, 255};
        }
        PluginTable[12].OpenCount = 1;
        PluginTable[200].OpenCount = 2;  // 40 is closed
        PluginTable[200].ToMainScheme[0] = 2;
        plugins.sendMainToPlugParam = [this](const std::string& f, int slot) {
            calls.push_back("param " + f + " " + std::to_string(slot));
        };
        plugins.setWindowInfoMode = [this](const std::string& f, PluginWindowInfo& info) {
            calls.push_back("info " + f);
            info = request;
        };
        plugins.getOctaveValues = [this](const std::string& f, int slot, Extended* third, Extended* octave) {
            int bank = -1;
            for (int b = 0; b < DataBankCount; ++b)
                if (third == ThirdOctaveBandValues[b] && octave == OctaveBandValues[b]) bank = b;
            calls.push_back("octaves " + f + " " + std::to_string(slot) + " bank " + std::to_string(bank));
        };
        plugins.runPluginAction = [this](const std::string& f, int slot) {
            calls.push_back("action " + f + " " + std::to_string(slot) + " window " + CurrentWindowName);
        };
        mainWindow.onRefreshTime = [this](QObject* s) { calls.push_back(s == &sender ? "time" : "time?"); };
        mainWindow.onRefreshSpectrum = [this](QObject* s) { calls.push_back(s == &sender ? "spec" : "spec?"); };
        mainWindow.onCheckOverlays = [this] { calls.push_back("overlays"); };
        SetPluginHost(&plugins);
        SetMainWindowHost(&mainWindow);
    }

    QObject sender;
    PluginWindowInfo request;
    PluginHostDouble plugins;
    RecordingDisplay mainWindow;
    std::vector<std::string> calls;
};

TEST_F(PluginService, OpenPluginsAreServedInSlotOrderThenWindowsRefreshed) {
    request.S8 = "not a window";  // not asked for: neither used nor reported
    ComputeSelectionSpectra(&sender);
    EXPECT_THAT(calls, ElementsAre("param p12.so 12", "info p12.so", "octaves p12.so 12 bank 1",
                                   "action p12.so 12 window Rectangular", "param p200.so 200", "info p200.so",
                                   "octaves p200.so 200 bank 2", "action p200.so 200 window Rectangular", "spec"));

    calls.clear();
    BlindedMode = true;
    mainWindow.overlayShowing = true;
    PluginTable[12].OpenCount = 0;
    PluginTable[200].OpenCount = 0;
    ComputeSelectionSpectra(&sender);
    EXPECT_THAT(calls, ElementsAre("overlays"));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(PluginService, ForcedWindowNameStaysAndSelectionsRefreshTheTimeWindows) {
    PluginTable[200].OpenCount = 0;
    request.S7 = true;
    request.S8 = "Full-Hanning";
    ComputeSelectionSpectra(&sender);
    EXPECT_THAT(calls, ElementsAre("param p12.so 12", "info p12.so", "time", "octaves p12.so 12 bank 1",
                                   "action p12.so 12 window Full-Hanning", "spec"));
    EXPECT_EQ(CurrentWindowName, "Full-Hanning");

    // The next selection spectra use it.
    PluginTable[12].OpenCount = 0;
    for (int i = 0; i <= 40; ++i) ImpulseResponse1[i] = 1;
    IrSelectionA = {0, 40, true, 0, 0};
    ComputeSelectionSpectra(&sender);
    EXPECT_NEAR(TimeSignal(1)[9], 0.5, 1e-12);
}

TEST_F(PluginService, UnknownWindowNameFromAPluginIsRefusedNotFatal) {
    PluginTable[200].OpenCount = 0;
    request.S7 = true;
    request.S8 = "full-hanning";
    ComputeSelectionSpectra(&sender);
    EXPECT_EQ(CurrentWindowName, "Rectangular");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_THAT(Messages()[0], ::testing::HasSubstr("full-hanning"));
}

TEST_F(PluginService, TransmissionRequestTakesTheImpulseResponseSelections) {
    PluginTable[200].OpenCount = 0;
    ImpulseResponse1[55] = 1;
    FreeFieldIrData[75] = 2;
    IrSelectionA = {50, 60, true, 0, 0};
    IrSelectionB = {70, 90, true, 0, 0};
    request.S10 = true;
    request.S3 = request.S4 = request.S5 = request.S6 = 0;  // "use the selections"
    request.S14 = request.S15 = request.S16 = request.S17 = 9999;
    request.S18 = 3;
    request.S19 = 4;
    ComputeSelectionSpectra(&sender);
    EXPECT_NEAR(TimeSignal(3)[4], 1, 1e-12);  // sample 55 of A at element 5
    EXPECT_NEAR(TimeSignal(4)[4], 2, 1e-12);  // sample 75 of the reference at element 5

    // Without selections the plug-in's own ranges count.
    request.S3 = request.S5 = -1;
    request.S14 = 53;
    request.S15 = 60;
    request.S16 = 73;
    request.S17 = 90;
    ComputeSelectionSpectra(&sender);
    EXPECT_NEAR(TimeSignal(3)[1], 1, 1e-12);
    EXPECT_NEAR(TimeSignal(4)[1], 2, 1e-12);
}

TEST_F(PluginService, SubtractionRequestUsesTheReferenceSelection) {
    PluginTable[200].OpenCount = 0;
    ImpulseResponse1[100] = 0.5;
    IrPeak1 = 0.5;
    IrPeakIndex1 = 100;
    FreeFieldIrData[100] = 1;
    FreeFieldIr = {true, "ref.ire", 4096, 48000, 95, 99, 100, 1.0};  // the selection stops before the peak
    request.S9 = true;
    request.S14 = 90;
    request.S15 = 120;
    request.S16 = 90;
    request.S17 = 120;
    request.S18 = 3;
    request.S19 = 4;
    ComputeSelectionSpectra(&sender);
    EXPECT_NEAR(TimeSignal(3)[9], 0, 1e-12);   // sample 100 lies outside 95..99: not in the difference
    EXPECT_NEAR(TimeSignal(4)[9], 0.5, 1e-12); // the scaled reference at sample 100
    EXPECT_THAT(Messages(), IsEmpty());

    // A plug-in asking without a reference loaded: reported once over many refreshes.
    FreeFieldIr.Loaded = false;
    for (int i = 0; i < 4; ++i) ComputeSelectionSpectra(&sender);
    EXPECT_EQ(Messages().size(), 1u);
}

}  // namespace
}  // namespace velquor::test
