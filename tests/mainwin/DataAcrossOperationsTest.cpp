// Sequences of a user's operations on the main window with the simulated card:
// what a load leaves for the next measurement.

#include <cmath>
#include <vector>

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

}  // namespace velquor::test
