/*
 * Drives the overlay window with clicks and keys and reads the outcome back from FreqOverlays, the
 * settings store and the shown messages. Rows, files and settings keys count from 1 while the
 * array counts from 0, so row 1 belongs to FreqOverlays[0]. The fixture sets the FFT order and the
 * sampling rate that an overlay file must match. The file and colour dialogs are replaced by
 * callbacks that return prepared answers.
 */
#include "graphs/OverlayFreq.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "GraphsFixture.h"

namespace velquor {
namespace {

class OverlayFreqTest : public test::GraphsWindowTest {
protected:
    void SetUp() override {
        GraphsWindowTest::SetUp();
        // Set writes its OverlayN.spe files into this folder, so they land in the temporary
        // directory.
        Settings().WriteString("CalibComp", "DefDataDir", temp_.path().string());
        // Order 14 means 2^14 = 16384 points, which the row shows as "16K".
        OrdineFFT = 14;
        PcmInSamplingFrequency = 48000;
    }
};

TEST_F(OverlayFreqTest, SetListsTheFileAndAnFftChangeUnchecksAndMarksIt) {
    TOverlayFreq window;
    // Set needs an activated window; the last test leaves Tag alone and is refused.
    window.Tag = 2;
    window.show();
    QTest::mouseClick(window.SlotRow(1).Set, Qt::LeftButton);
    EXPECT_EQ(window.SlotRow(1).Info->text(), "Size = 16K   Fs = 48000 Hz");
    EXPECT_TRUE(window.SlotRow(1).Enable->isChecked());
    EXPECT_TRUE(FreqOverlays[0].Enabled);
    EXPECT_TRUE(window.SlotRow(1).Mark->isHidden());

    // 2^13 = 8192 points no longer agree with the 16384 in the file. The change itself triggers
    // nothing here: CheckOverlays makes the comparison.
    OrdineFFT = 13;
    window.CheckOverlays();
    EXPECT_FALSE(window.SlotRow(1).Enable->isChecked());
    EXPECT_FALSE(FreqOverlays[0].Enabled);
    EXPECT_FALSE(window.SlotRow(1).Mark->isHidden());
    EXPECT_EQ(FreqOverlays[0].File, (temp_ / "Overlay1.spe").string());  // the file stays
    EXPECT_TRUE(Messages().empty());  // never a message box for a mismatch
    EXPECT_GT(refreshes, 0);
}

TEST_F(OverlayFreqTest, FilesAndEditsBelongToTheirOwnSlot) {
    TOverlayFreq window;
    // One answer is used up per dialog, in click order, and an empty string stands for a cancel.
    std::vector<std::string> answers{"/x/one.spe", "", "/x/three.spe"};
    window.SetFileChooser([&] {
        const std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    window.show();
    window.FileClick(1);
    window.FileClick(2);  // cancelled: unchanged
    window.FileClick(3);
    EXPECT_EQ(FreqOverlays[0].File, "/x/one.spe");
    EXPECT_EQ(FreqOverlays[1].File, "");
    // Clearing the field is the one edit that reaches the slot: it drops the file.
    window.SlotRow(3).Edit->clear();
    EXPECT_EQ(FreqOverlays[2].File, "");
    EXPECT_EQ(FreqOverlays[0].File, "/x/one.spe");
    window.SlotRow(1).Edit->setText("/typed.spe");  // typing changes no file
    EXPECT_EQ(FreqOverlays[0].File, "/x/one.spe");

    window.SlotRow(2).Offset->setValue(6);
    EXPECT_EQ(FreqOverlays[1].Offset, 6);
    // The keys go to the spin box's inner line edit, where typed text would arrive; stepping with
    // the arrow key must still work, from 6 to 7.
    QLineEdit* typed = window.SlotRow(2).Offset->findChild<QLineEdit*>();
    typed->selectAll();
    QTest::keyClicks(typed, "-150");
    EXPECT_EQ(FreqOverlays[1].Offset, 6) << "the offset cannot be typed";
    QTest::keyClick(window.SlotRow(2).Offset, Qt::Key_Up);
    EXPECT_EQ(FreqOverlays[1].Offset, 7);
    // The settings are read after the close. Key FreqOverOffset2 holds FreqOverlays[1].Offset.
    window.close();
    EXPECT_EQ(Settings().ReadString("FreqOverlay", "FreqOverFile1", ""), "/x/one.spe");
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "FreqOverOffset2", 0), 7);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "FreqOverColor3", 0), 0xFF00FF);
}

TEST_F(OverlayFreqTest, SwatchPressPicksAColourAndACancelAppliesTheLastOne) {
    TOverlayFreq window;
    // -1 is the chooser's answer for a cancel.
    std::vector<long long> answers{0x123456, -1};
    window.SetColourChooser([&] {
        const long long a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    window.show();
    // Only a press is sent, without a release, so the swatch must react to the press alone.
    QTest::mousePress(window.SlotRow(2).Swatch, Qt::LeftButton);
    EXPECT_EQ(FreqOverlays[1].Color, 0x123456u);
    QTest::mouseClick(window.SlotRow(4).Color, Qt::LeftButton);  // cancelled
    EXPECT_EQ(FreqOverlays[3].Color, 0x123456u) << "the dialog's last colour, not the slot's own";
    EXPECT_TRUE(answers.empty());
}

TEST_F(OverlayFreqTest, EnterInARowPressesNoButton) {
    TOverlayFreq window;
    int chosen = 0;
    window.SetColourChooser([&chosen] {
        ++chosen;
        return 0x123456LL;
    });
    window.show();
    const std::uint32_t colour = FreqOverlays[0].Color;
    // Return in a Qt dialog can press a default button. The chooser counter, the unchanged colour
    // and the visible window would each reveal that.
    for (QWidget* field : {static_cast<QWidget*>(window.SlotRow(2).Offset), static_cast<QWidget*>(window.SlotRow(3).Edit)}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(FreqOverlays[0].Color, colour);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(OverlayFreqTest, SetWithoutAnActivatedWindowShowsTheErrorOnly) {
    TOverlayFreq window;
    window.show();
    QTest::mouseClick(window.SlotRow(4).Set, Qt::LeftButton);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(window.SlotRow(4).Enable->isChecked());
}

}  // namespace
}  // namespace velquor
