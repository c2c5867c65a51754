#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/shared/SettingsStore.h"
#include "core/signal/SignalBuffer.h"
#include "core/windows/MLSForm.h"
#include "tests/core/windows/TestApplication.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

class MLSFormTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        test::EnsureApplication();
        OpenSettingsRegistry();
        WritePcmOutFormat(1, 48000, 16, 8190);
        MLSType = 21;  // 1 kHz sine of 2^12 samples
        MLSLevel = 50;
        PcmInBits = 16;
        PcmInChannels = 1;
        PcmInBytesInBuffer = 8192;
        AddedSignalSamples = 1;
        OrdineFFT = 12;
        UseCustomMLS = false;
        OutPinkWeight = OutputEqFileSelect = false;
        SignalBytes = 0;
    }
    void TearDown() override {
        SettingsRegistry.reset();
        IsolatedEnvironment::TearDown();
    }
};

TEST_F(MLSFormTest, ShowingBuildsTheSignalOnceAfterTheDelayAndCloses) {
    TMLSform form;
    EXPECT_EQ(form.windowTitle(), "MLS generation");
    EXPECT_EQ(form.Label()->text(), "Calculating MLS, please wait...");
    EXPECT_EQ(form.Timer1()->interval(), 750);
    EXPECT_FALSE(form.Timer1()->isActive());

    QElapsedTimer clock;
    clock.start();
    form.show();
    EXPECT_TRUE(form.Timer1()->isActive());
    EXPECT_EQ(form.Animation()->maximum(), 0);  // busy
    QApplication::processEvents();
    EXPECT_EQ(SignalBytes, 0);  // not before the timer

    // Escape neither closes the window nor skips the build.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.isVisible());

    while (form.isVisible() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(SignalBytes, 2 * 4096);
    EXPECT_EQ(Settings().ReadInteger("PCM_OUT", "Bytes in Buffer", 0), 2 * 4096);
    EXPECT_FALSE(form.Timer1()->isActive());
    EXPECT_NE(form.Animation()->maximum(), 0);
}

TEST_F(MLSFormTest, ModalRunReturnsAfterBuilding) {
    TMLSform form;
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(SignalBytes, 2 * 4096);
}

}  // namespace
}  // namespace velquor
