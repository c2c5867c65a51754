/*
 * Runs the device checks against the simulated card, judging each by its result and, on some
 * failures, by the text left in WaveIOStatus. Faults are set on the card first, then a probe opens
 * the devices itself. The repeated count of open handles shows that a check leaves nothing open,
 * whether it passed or failed.
 */
#include "core/engine/DeviceProbe.h"

#include <gtest/gtest.h>

#include "core/engine/DeviceTables.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "platform/wave/WaveApi.h"
#include "tests/core/engine/EngineTestSupport.h"

namespace velquor {
namespace {

class DeviceProbeTest : public test::EngineTest {};

TEST_F(DeviceProbeTest, RatesOutsideTheRangeTouchNoDevice) {
    // Serves as a tripwire: the next output open uses this failure up, so if one of the three
    // calls below opened the output, the 48000 probe would no longer fail. 12345 lies inside the
    // range, so only DoFDTest turns it away.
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
    // Only the input gets 12 bits; the output keeps the fixture's 16, so the refusal is reported
    // for the input.
    PcmInBits = 12;
    EXPECT_EQ(ProbeDeviceRate(48000), RateCheck::Failed);
    EXPECT_EQ(WaveIOStatus, "OpenWaveIn ERROR\rThe device does not support this format.");
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    // Passes while PcmInBits is still 12, because the formats tested are the arguments.
    EXPECT_TRUE(TestDeviceFormats(44100, 2, 16, 2, 16));
}

// A card that opens either side alone but not both at once cannot measure:
// the checks must not pass it for any rate or format.
TEST_F(DeviceProbeTest, ACardThatCannotPlayAndRecordAtOnceFailsEveryDuplexCheck) {
    SimulatedCard::RefuseDuplex(true);
    WaveFormat format;
    SetPcmFormat(format, 2, 48000, 16);
    HWaveOut out = NoWaveHandle;
    HWaveIn in = NoWaveHandle;
    // Plain API calls first prove the simulated fault itself: the input is refused while the
    // output is open and accepted once it is closed.
    ASSERT_EQ(waveOutOpen(&out, 0, &format, NoWindow, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInOpen(&in, 0, &format, NoWindow, 0, 0), MMSYSERR_ALLOCATED);
    ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInOpen(&in, 0, &format, NoWindow, 0, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInClose(in), MMSYSERR_NOERROR);

    EXPECT_FALSE(TestDuplexFormat(48000, 2, 16));
    EXPECT_EQ(WaveIOStatus, "OpenWaveIn ERROR\rThe device is already in use.");
    EXPECT_EQ(ProbeDeviceRate(44100), RateCheck::Failed);
    RunFullDuplexTest();
    for (int format = 0; format < 3; ++format)
        for (int i = 0; i < DuplexRateCount; ++i) EXPECT_EQ(DuplexResults(format)[i], 0) << format << " " << i;
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    ResetDuplexResults();

    // The same call that failed above now passes, which pins the failure on the duplex refusal and
    // not on the format.
    SimulatedCard::RefuseDuplex(false);
    EXPECT_TRUE(TestDuplexFormat(48000, 2, 16));
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

}  // namespace
}  // namespace velquor
