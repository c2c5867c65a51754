// Halvern.so as the program's plug-in host sees it: scanned into its slot,
// opened with its window, fed an impulse response, and closed.

#include <cmath>

#include <QApplication>
#include <QLabel>
#include <QSpinBox>

#include "core/engine/MeasurementState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginManager.h"
#include "tests/mainwin/host/PluginHostFixture.h"

namespace velquor::test {
namespace {

constexpr int Slot = 132;

QWidget* TopLevel(const char* name) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

class HalvernHostTest : public PluginHostTest {};

TEST_F(HalvernHostTest, ScannedOpenedFedAndClosedByTheHost) {
    ResetSharedState();
    Install("Halvern");
    ScanPlugins();
    EXPECT_TRUE(TakeMessages().empty());
    const PlugInfo& row = PluginTable[Slot];
    EXPECT_EQ(row.FileName, "Halvern.so");
    EXPECT_EQ(row.Name, "Room Acoustics Plugin");
    EXPECT_EQ(row.DataType, "Time");
    EXPECT_EQ(row.RefreshType, "Manual");

    PcmInSamplingFrequency = 48000;
    MLSLength = 16384;
    for (int i = 1; i <= MLSLength; ++i) ImpulseResponse1[i] = std::exp(-0.001L * i) * std::cos(0.3L * i);
    ASSERT_TRUE(OpenPlugin("Halvern.so"));
    QWidget* window = TopLevel("Form1");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Room Acoustics");
    QWidget* copy = TopLevel("CopClip");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisible());

    const Extended seventh = ImpulseResponse1[7];
    RunPluginAction("Halvern.so", Slot);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(window->findChild<QSpinBox*>("MaxTimeSpin")->value(), 21);  // the first data at 48 kHz
    EXPECT_NE(window->findChild<QLabel*>("Label33"), nullptr);
    // The first seven samples of the chosen channel come back zeroed; the rest as sent.
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(ImpulseResponse1[i], 0) << i;
    EXPECT_EQ(ImpulseResponse1[7], seventh);

    // The window asks the host to close the plug-in instead of closing itself.
    window->close();
    EXPECT_TRUE(window->isVisible());
    ProcessPostedMessages();
    EXPECT_EQ(row.OpenCount, 0);
    EXPECT_EQ(TopLevel("Form1"), nullptr);
    EXPECT_EQ(TopLevel("CopClip"), nullptr);
}

}  // namespace
}  // namespace velquor::test
