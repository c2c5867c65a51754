// Sequences of a user's operations on the main window with the simulated card:
// what a load leaves for the next measurement.

#include <cmath>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/engine/MeasurementState.h"
#include "core/files/DataFileWriters.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/LoadOpen.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

namespace {

bool idle() { return !Recording && !Playing; }

// The largest magnitude among the first n elements.
Extended PeakOf(const ImpulseResponseData& ir, int n) {
    Extended peak = 0;
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(ir[static_cast<std::size_t>(i)]));
    return peak;
}

// The frequency of the recorded scope data from its first and last rising zero
// crossings, each placed by linear interpolation between two samples.
double RecordedFrequency(int frames, int rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (int i = 1; i < frames; ++i) {
        const double a = static_cast<double>(ScopeData[i - 1]), b = static_cast<double>(ScopeData[i]);
        if (a >= 0 || b < 0) continue;
        const double at = i - 1 + a / (a - b);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0;
}

}  // namespace

// A spectrum file is always "MONO" and a .tim file holds one channel; neither
// may turn a stereo input into a one-channel one with the stereo buffer and
// stimulus: the next cycle recorded 8K frames against a 4K MLS and gave a peak
// of 0.25 at a wrong place and a silent channel 2.
TEST_F(MainWindowTest, LoadingASpectrumOrATimFileLeavesAStereoInputMeasuringBothChannels) {
    Settings().WriteInteger("PCM_IN", "Channels", 2);
    Settings().WriteInteger("PCM_OUT", "Channels", 2);
    Settings().WriteInteger("PCM_IN", "Bytes in Buffer", 4096 * 2 * 2);
    startProgram(SimulatedClock::Fast);
    ASSERT_EQ(MLSLength, 4096);
    main_->CreateNewImp();

    static DataBankArray bank;
    bank.fill({});
    bank[3] = {0.5, -0.25};
    const std::string folder = temp_.path().string();
    ASSERT_TRUE(SaveSpectrumFile(bank, "Narrow Band", 4, folder + "/a.spe", 4097 * 16, 48000, 16, 128, "MONO", ""));
    std::vector<Extended> values(512, 0.0L);
    values[40] = 0.5L;
    ASSERT_TRUE(SaveTimFile(values, 1, folder + "/scope.tim", 512, 48000, 0, ""));
    ASSERT_TRUE(SaveTimFile(values, 1, folder + "/corr.tim", 512, 48000, 1, ""));

    for (const char* name : {"a.spe", "scope.tim", "corr.tim"}) {
        const std::string file(name);
        ASSERT_TRUE(OpenLoadFile({folder, file, file.substr(file.size() - 4), ""})) << name;
        EXPECT_EQ(PcmInChannels, 2) << name;
        EXPECT_EQ(PcmOutChannels, 2) << name;
        main_->SampAndMLS();
        ASSERT_TRUE(pumpUntil(idle)) << name;
        // Unity-gain loopback at 50 % level: 0.5 less the offset removal's part in N.
        const double expected = 0.5 * (1 - 1.0 / MLSLength);
        EXPECT_NEAR(static_cast<double>(PeakOf(ImpulseResponse1, MLSLength)), expected, 1e-4) << name;
        EXPECT_NEAR(static_cast<double>(PeakOf(ImpulseResponse2, MLSLength)), expected, 1e-4) << name;
    }
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
}

// A load at another rate makes that rate the program's: the next cycle plays a
// stimulus built for it. The 1 kHz sine snaps to a bin of the 4096-point FFT,
// round(1000 x 4096 / rate) x rate / 4096: 1001.29 Hz at 44100 Hz, where the
// period built at 48000 Hz (85 cycles) sounds at 915.2 Hz.
TEST_F(MainWindowTest, AfterALoadAtAnotherRateTheSineIsBuiltForThatRate) {
    Settings().WriteInteger("MLS", "Type", 21);
    startProgram(SimulatedClock::Fast);
    ASSERT_EQ(PcmInSamplingFrequency, 48000);
    main_->CreateNewTime();
    std::vector<Extended> ir(4096, 0.0L);
    ir[10] = 1;
    const std::string folder = temp_.path().string();
    ASSERT_TRUE(SaveImpulseFile(ir, {}, folder + "/at44100.ire", 4096, 44100, "MONO", ""));
    ASSERT_TRUE(OpenLoadFile({folder, "at44100.ire", ".ire", ""}));
    ASSERT_EQ(PcmInSamplingFrequency, 44100);

    main_->SampAndMLS();
    ASSERT_TRUE(pumpUntil(idle));
    const double expected = std::round(1000.0 * 4096 / 44100) * 44100 / 4096;
    EXPECT_NEAR(RecordedFrequency(4096, 44100), expected, 0.5);
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
}

// The caption " (Loaded)" names the window that shows the loaded data: with an
// impulse-response window open and a spectrum window active, the spectrum
// window was renamed after the impulse response.
TEST_F(MainWindowTest, ALoadedFileNamesTheWindowOfItsKind) {
    startProgram();
    main_->CreateNewImp();
    main_->CreateChildWindow("Selection A in Impulse Response Window 2", 4);
    ++SpecWindowCount;
    ASSERT_EQ(main_->MdiArea->currentSubWindow()->windowTitle(), "Selection A in Impulse Response Window 2");
    std::vector<Extended> ir(4096, 0.0L);
    ir[10] = 1;
    const std::string folder = temp_.path().string();
    ASSERT_TRUE(SaveImpulseFile(ir, {}, folder + "/room.ire", 4096, 48000, "MONO", ""));
    ASSERT_TRUE(OpenLoadFile({folder, "room.ire", ".ire", ""}));

    std::vector<std::string> captions;
    for (const QMdiSubWindow* w : main_->MdiArea->subWindowList()) captions.push_back(w->windowTitle().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"room (Loaded)", "Selection A in Impulse Response Window 2"}));
    EXPECT_EQ(main_->MdiArea->currentSubWindow()->windowTitle(), "room (Loaded)");
}

}  // namespace velquor::test
