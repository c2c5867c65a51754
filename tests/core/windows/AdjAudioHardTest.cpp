#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/MeasurementSetup.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/HardwareAdjustment.h"
#include "core/windows/AdjAudioHard.h"
#include "platform/Paths.h"
#include "tests/core/windows/TestApplication.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

class AdjAudioHardTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        test::EnsureApplication();
        OpenSettingsRegistry();
        ZeroAdjustTable();
        PcmInBits = 16;
        PcmInChannels = 1;
        PcmInBytesInBuffer = 8192;
        MLSType = 2;
        window_ = std::make_unique<TAdjAudioHard>();
        window_->SetFileChooser([this](bool save, const std::string& folder) {
            lastChooserSave_ = save;
            lastChooserFolder_ = folder;
            return nextFile_;
        });
    }
    void TearDown() override {
        window_.reset();
        ZeroAdjustTable();
        SettingsRegistry.reset();
        IsolatedEnvironment::TearDown();
    }

    int stored(const std::string& key) { return Settings().ReadInteger(AdjustSection, key, 999); }

    std::unique_ptr<TAdjAudioHard> window_;
    std::string nextFile_;
    bool lastChooserSave_ = false;
    std::string lastChooserFolder_;
};

TEST_F(AdjAudioHardTest, ShowingLoadsTheStoreAndWritesEveryKeyBack) {
    Settings().WriteInteger(AdjustSection, "AudioHardwareAdjust_24_1_MLS_MONO[12]", 3);
    Settings().WriteInteger(AdjustSection, "AudioHardwareAdjust_16_SINE_STEREO[18]", -2);
    window_->show();
    EXPECT_EQ(window_->SpinEdit(29)->value(), 3);  // first spin edit of the second page
    EXPECT_EQ(window_->SpinEdit(28)->value(), -2);
    EXPECT_EQ(window_->SpinEdit(1)->value(), 0);
    EXPECT_EQ(Settings().ReadSection(AdjustSection).size(), 87u);
    EXPECT_EQ(stored("Displace_24_2_LR"), 0);
}

TEST_F(AdjAudioHardTest, LayoutFollowsTheTable) {
    ASSERT_EQ(window_->PageControl()->count(), 3);
    EXPECT_EQ(window_->PageControl()->tabText(0), "16 bit INPUT");
    EXPECT_EQ(window_->PageControl()->tabText(1), "24 bit INPUT (Mode 1)");
    EXPECT_EQ(window_->PageControl()->tabText(2), "24 bit INPUT (Mode 2)");
    EXPECT_EQ(window_->windowTitle(), "Audio Hardware Adjustment");
    for (int i = 1; i <= 84; ++i) {
        QSpinBox* spin = window_->SpinEdit(i);
        EXPECT_EQ(spin->objectName(), QString("SpinEdit%1").arg(i));
        EXPECT_EQ(spin->minimum(), -6);
        EXPECT_EQ(spin->maximum(), 6);
    }
    // Spin edit 36 is the first row of the second group of the second page.
    EXPECT_TRUE(window_->PageControl()->widget(1)->isAncestorOf(window_->SpinEdit(36)));
    EXPECT_FALSE(window_->PageControl()->widget(0)->isAncestorOf(window_->SpinEdit(36)));
}

TEST_F(AdjAudioHardTest, MarksTheCellOfTheRecordingFormat) {
    PcmInBytesInBuffer = 65536;  // 16-bit mono 32K frames, MLS
    window_->show();
    EXPECT_EQ(window_->PageControl()->currentIndex(), 0);
    for (int i = 1; i <= 84; ++i) {
        const QColor expected = i == 4 ? window_->MarkedCellColour() : window_->NormalCellColour();
        EXPECT_EQ(window_->SpinEdit(i)->palette().color(QPalette::Base), expected) << i;
    }
    EXPECT_NE(window_->MarkedCellColour(), window_->NormalCellColour());
    window_->hide();

    PcmInBits = 32;
    PcmInChannels = 2;
    PcmInBytesInBuffer = 2097152;
    MLSType = 21;
    DeriveAddedSamples();
    window_->show();
    EXPECT_EQ(window_->PageControl()->currentIndex(), 2);
    EXPECT_EQ(window_->SpinEdit(84)->palette().color(QPalette::Base), window_->MarkedCellColour());
    EXPECT_EQ(window_->SpinEdit(4)->palette().color(QPalette::Base), window_->NormalCellColour());
}

// The marked cell is the one the input-buffer plan reads for the recording:
// a value given to it there comes back from InputBufferAdjustment.
TEST_F(AdjAudioHardTest, TheMarkedCellIsTheOneThePlanUses) {
    struct Case { int bits, channels, bytes, type; bool customWav; int marked; };
    const Case cases[] = {
        {16, 1, 65536, 2, false, 4},      // MLS MONO 32K
        {24, 2, 4096 * 6, 21, false, 50}, // 24 bit (1), SINE STEREO 4K
        {32, 1, 16384, 20, false, 71},    // 24 bit (2), SINE MONO 4K
        {16, 1, 8192, 22, false, 15},     // a custom signal of the buffer's length: SINE MONO 4K
        {16, 1, 8192, 22, true, 1},       // a long custom signal is planned as an MLS: MLS MONO 4K
        {32, 2, 1 << 20, 22, true, 69},   // MLS STEREO 128K of the third page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        ZeroAdjustTable();
        Settings().EraseSection(AdjustSection);
        PcmInBits = c.bits;
        PcmInChannels = c.channels;
        PcmInBytesInBuffer = c.bytes;
        MLSType = c.type;
        EnabCustomSignWAV = c.customWav;
        DeriveAddedSamples();
        window_->show();
        int marked = 0;
        for (int i = 1; i <= 84; ++i)
            if (window_->SpinEdit(i)->palette().color(QPalette::Base) == window_->MarkedCellColour()) marked = i;
        EXPECT_EQ(marked, c.marked);
        if (marked) window_->SpinEdit(marked)->setValue(5);
        window_->CloseButton()->click();
        EXPECT_EQ(InputBufferAdjustment(c.bytes, c.channels, c.bits, AddedInputSamples), 5);
    }
    EnabCustomSignWAV = false;
}

TEST_F(AdjAudioHardTest, CloseStoresTheControlsAndZeroesTheDisplacements) {
    Settings().WriteInteger(AdjustSection, "Displace_16_LR", 4);
    Settings().WriteInteger(AdjustSection, "Displace_24_1_LR", -1);
    Settings().WriteInteger(AdjustSection, "Displace_24_2_LR", 2);
    window_->show();
    window_->SpinEdit(1)->stepUp();
    window_->SpinEdit(84)->setValue(-5);

    // Escape does not leave the window; only "Close" does.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &escape);
    EXPECT_TRUE(window_->isVisible());

    window_->CloseButton()->click();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->result(), QDialog::Accepted);
    EXPECT_EQ(stored("AudioHardwareAdjust_16_MLS_MONO[12]"), 1);
    EXPECT_EQ(stored("AudioHardwareAdjust_24_2_SINE_STEREO[18]"), -5);
    EXPECT_EQ(stored("Displace_16_LR"), 0);
    EXPECT_EQ(stored("Displace_24_1_LR"), 0);
    EXPECT_EQ(stored("Displace_24_2_LR"), 0);
    EXPECT_EQ(AudioHardwareAdjust_24_2_SINE_STEREO[18], -5);
}

TEST_F(AdjAudioHardTest, SaveWritesAnAdjustmentFileAndLoadLeavesItUnchanged) {
    window_->show();
    window_->SpinEdit(30)->setValue(6);
    nextFile_ = (temp_ / "saved.ini").string();
    window_->SaveButton()->click();
    EXPECT_TRUE(lastChooserSave_);
    EXPECT_EQ(lastChooserFolder_, (ExecutableFolder() / "Data").string());

    IniFile saved(temp_ / "saved.ini");
    EXPECT_EQ(saved.ReadString(AdjustFileSection, "Ver.", ""), "1.0");
    EXPECT_EQ(saved.ReadInteger(AdjustSection, "AudioHardwareAdjust_24_1_MLS_MONO[13]", 0), 6);
    EXPECT_EQ(saved.ReadSection(AdjustSection).size(), 87u);

    const std::string before = test::ReadFileBytes(temp_ / "saved.ini");
    window_->SpinEdit(30)->setValue(0);
    window_->SpinEdit(1)->setValue(2);
    window_->LoadButton()->click();
    EXPECT_FALSE(lastChooserSave_);
    EXPECT_EQ(window_->SpinEdit(30)->value(), 6);
    EXPECT_EQ(window_->SpinEdit(1)->value(), 0);
    EXPECT_EQ(test::ReadFileBytes(temp_ / "saved.ini"), before);
    // Loaded values reach the store only through "Close".
    EXPECT_EQ(stored("AudioHardwareAdjust_24_1_MLS_MONO[13]"), 0);
}

TEST_F(AdjAudioHardTest, CancelledFileDialogsChangeNothing) {
    window_->show();
    window_->SpinEdit(5)->setValue(3);
    nextFile_.clear();
    window_->LoadButton()->click();
    window_->SaveButton()->click();
    EXPECT_EQ(window_->SpinEdit(5)->value(), 3);
    EXPECT_EQ(AudioHardwareAdjust_16_MLS_MONO[16], 0);
    EXPECT_TRUE(test::ReadFileBytes(temp_ / "saved.ini").empty());
}

TEST_F(AdjAudioHardTest, ZeroingAPageKeepsTheOtherPagesEdits) {
    Settings().WriteInteger(AdjustSection, "AudioHardwareAdjust_24_1_SINE_MONO[14]", 4);
    Settings().WriteInteger(AdjustSection, "AudioHardwareAdjust_24_2_MLS_MONO[12]", 1);
    window_->show();
    window_->SpinEdit(2)->setValue(-3);  // edited, not stored yet
    window_->ZeroButton(1)->click();
    EXPECT_EQ(window_->SpinEdit(2)->value(), -3);
    EXPECT_EQ(window_->SpinEdit(45)->value(), 0);
    EXPECT_EQ(window_->SpinEdit(57)->value(), 1);
    EXPECT_EQ(AudioHardwareAdjust_24_1_SINE_MONO[14], 0);
    window_->CloseButton()->click();
    EXPECT_EQ(stored("AudioHardwareAdjust_16_MLS_MONO[13]"), -3);
    EXPECT_EQ(stored("AudioHardwareAdjust_24_1_SINE_MONO[14]"), 0);
    EXPECT_EQ(stored("AudioHardwareAdjust_24_2_MLS_MONO[12]"), 1);
}

// Enter in a cell presses no button: the page's zero button would clear the
// values being edited, "Close" would store them.
TEST_F(AdjAudioHardTest, EnterInACellPressesNoButton) {
    window_->show();
    QSpinBox* cell = window_->SpinEdit(2);
    cell->setValue(3);
    cell->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    EXPECT_EQ(cell->value(), 3);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(stored("AudioHardwareAdjust_16_MLS_MONO[13]"), 0);  // as shown, not yet stored
}

}  // namespace
}  // namespace velquor
