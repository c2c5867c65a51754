// The main window's measurement-cycle commands on the simulated card.

#include <cmath>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/InfoWin.h"
#include "mainwin/KeyHookLibrary.h"
#include "platform/WindowMessages.h"
#include "platform/wave/WaveApi.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

namespace {

constexpr std::uint32_t Yellow = 0x00FFFF;

bool idle() { return !Recording && !Playing; }

}  // namespace

TEST_F(MainWindowTest, StartRunsAFreshInstallationsCycleToItsEnd) {
    startProgram(SimulatedClock::Fast);
    InfoWin->show();
    QTest::mouseClick(main_->SpeedButton7, Qt::LeftButton);

    // Locked while the cycle runs.
    EXPECT_EQ(main_->StatusText(), "ADJUSTING  ");
    EXPECT_EQ(main_->StatusColour(), Yellow);
    EXPECT_FALSE(main_->OpenBtn->isEnabled());
    EXPECT_FALSE(main_->ComboBox1->isEnabled());
    EXPECT_FALSE(main_->ExitBtn->isEnabled());
    EXPECT_TRUE(main_->MouseConfined());
    EXPECT_TRUE(logHas("Start Measurement Cycle"));
    EXPECT_TRUE(logHas("Mode: Repeat"));

    ASSERT_TRUE(pumpUntil(idle)) << "the cycle did not end";
    EXPECT_TRUE(logHas("End of Measurement Cycle"));
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_TRUE(main_->ExitBtn->isEnabled());
    EXPECT_TRUE(main_->ComboBox1->isEnabled());
    EXPECT_FALSE(main_->MouseConfined());
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();

    // Unity-gain loopback at 50 % output level: one peak of 0.5 (less the offset
    // removal's part in N), in the same place at every pass, nothing else above -60 dB.
    const int n = MLSLength;
    int peak = 1;
    for (int i = 1; i <= n; ++i)
        if (std::fabs(ImpulseResponse1[i]) > std::fabs(ImpulseResponse1[peak])) peak = i;
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[peak]), 0.5 * (1 - 1.0 / n), 1e-4);
    EXPECT_FALSE(PeakPositionError);
    for (int i = 1; i <= n; ++i) {
        if (i == peak) continue;
        ASSERT_LT(std::fabs(static_cast<double>(ImpulseResponse1[i])), 0.0005) << "element " << i;
    }
}

TEST_F(MainWindowTest, FailedOutputOpenLeavesItsMessageAnUnlockedWindowAndNothingOpen) {
    startProgram();
    DoFDTest = false;  // the opens decide
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    main_->SampAndMLS();
    ProcessPostedMessages();
    const auto texts = messageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Unsupported Playing Sampling Rate.\rPlease select another Frequency.");
    EXPECT_TRUE(idle());
    EXPECT_TRUE(main_->ComboBox1->isEnabled());
    EXPECT_TRUE(main_->ExitBtn->isEnabled());
    EXPECT_FALSE(main_->MouseConfined());
    EXPECT_FALSE(TaskSwitchLocked());
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

}  // namespace velquor::test
