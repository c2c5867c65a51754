// Measurements on the simulated card through its mixer: the volumes scale
// what is played and recorded, the recording source gates the input, and
// the card's peaks reach the meters.

#include "platform/SimulatedMixerState.h"
#include "tests/core/engine/MeasurementFixture.h"

namespace velquor::test {
namespace {

using V = SimMixerValue;

class SimulatedMixerCycleTest : public MeasurementCycleTest {
protected:
    void SetUp() override {
        MeasurementCycleTest::SetUp();
        state_ = SimulatedMixerState::Open();  // the test's own runtime folder: the defaults
        ASSERT_TRUE(state_);
        RemoveOffset = false;
        useCard("Loopback", 1.0, 0);
    }
    std::unique_ptr<SimulatedMixerState> state_;
};

TEST_F(SimulatedMixerCycleTest, WaveVolumeScalesAndLineDeselectedSilencesTheResponse) {
    ASSERT_TRUE(runCycle());
    const Peak full = peakOf(ImpulseResponse1, MLSLength);
    EXPECT_NEAR(static_cast<double>(full.value), 0.5, 2e-5);  // the defaults change nothing

    state_->set(V::WaveLeft, 32768);
    ASSERT_TRUE(runCycle());
    const Peak half = peakOf(ImpulseResponse1, MLSLength);
    EXPECT_EQ(half.index, full.index);
    EXPECT_NEAR(static_cast<double>(half.value), 0.5 * 32768 / 65535, 2e-5);

    state_->set(V::WaveLeft, 65535);
    state_->set(V::CaptureLeft, 16384);  // the recording side scales as well
    ASSERT_TRUE(runCycle());
    EXPECT_NEAR(static_cast<double>(peakOf(ImpulseResponse1, MLSLength).value), 0.5 * 16384 / 65535, 2e-5);

    state_->set(V::CaptureLeft, 65535);
    state_->set(V::SelectLine, 0);
    state_->set(V::SelectMicrophone, 1);
    ASSERT_TRUE(runCycle());
    EXPECT_LT(std::fabs(static_cast<double>(peakOf(ImpulseResponse1, MLSLength).value)), 1e-9);

    state_->set(V::SelectLine, 1);
    state_->set(V::MasterMute, 1);
    ASSERT_TRUE(runCycle());
    EXPECT_LT(std::fabs(static_cast<double>(peakOf(ImpulseResponse1, MLSLength).value)), 1e-9);
}

TEST_F(SimulatedMixerCycleTest, MetersShowTheCardsPeaksDuringACycle) {
    ASSERT_TRUE(startCycle());
    advance(8192);
    // 50 % output level: the stimulus peaks at half of full scale, played and recorded.
    for (V meter : {V::MasterMeterLeft, V::WaveMeterLeft, V::CaptureMeterLeft, V::LineMeterLeft})
        EXPECT_NEAR(state_->get(meter), 16384, 2) << static_cast<int>(meter);
    for (int step = 0; step < 200000 && (Recording || Playing); ++step) advance(2048);
    ASSERT_FALSE(Recording || Playing);
    // The card has stopped: no peak is left standing.
    for (V meter : {V::MasterMeterLeft, V::CaptureMeterLeft}) EXPECT_EQ(state_->get(meter), 0);
}

}  // namespace
}  // namespace velquor::test
