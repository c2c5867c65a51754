#include "core/engine/DeviceProbe.h"

#include <gtest/gtest.h>

#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "tests/core/engine/EngineTestSupport.h"

namespace velquor {
namespace {

class DeviceProbeTest : public test::EngineTest {};

TEST_F(DeviceProbeTest, RatesOutsideTheRangeTouchNoDevice) {
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    EXPECT_EQ(ProbeDeviceRate(999), RateCheck::OutOfRange);
    EXPECT_EQ(ProbeDeviceRate(96001), RateCheck::OutOfRange);
    DoFDTest = false;
    EXPECT_EQ(ProbeDeviceRate(12345), RateCheck::CheckDisabled);
    DoFDTest = true;
    EXPECT_EQ(ProbeDeviceRate(48000), RateCheck::Failed) << "the injected failure was still pending";
    EXPECT_EQ(WaveIOStatus, "OpenWaveOut ERROR\rThe device is already in use.") << "the input opened after it";
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

TEST_F(DeviceProbeTest, TheEdgesOfTheRangeAreTestedOnTheDevices) {
    EXPECT_EQ(ProbeDeviceRate(1000), RateCheck::Passed);
    EXPECT_EQ(ProbeDeviceRate(96000), RateCheck::Passed);
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

TEST_F(DeviceProbeTest, AFormatTheDeviceRefusesFailsAndKeepsItsStatus) {
    PcmInBits = 12;
    EXPECT_EQ(ProbeDeviceRate(48000), RateCheck::Failed);
    EXPECT_EQ(WaveIOStatus, "OpenWaveIn ERROR\rThe device does not support this format.");
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    EXPECT_TRUE(TestDeviceFormats(44100, 2, 16, 2, 16));
}

}  // namespace
}  // namespace velquor
