// The room-acoustics window driven offscreen: the data intake, the refresh
// points and the cached picture, cursors, the RT cursor buttons, the table
// and graph views, the export to the copy window and the bitmap save.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "plugins/common/CopClipUnit.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/roomacoustics/window/RoomAcousticsForm.h"
#include "plugins/roomacoustics/window/RoomPlot.h"
#include "tests/plugins/roomacoustics/RoomSignals.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

// Each plug-in defines it; the window needs no derived values.
void velquor::plugin::ParametersStored() {}

namespace velquor::halvern {
namespace {

using test::AddDecay;

class RoomWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        plugin::Params = {};
        plugin::Params.SampleRate = 48000;
        for (auto& bank : plugin::TimeBank) std::fill(bank.begin(), bank.end(), Extended(0));
        copy_ = std::make_unique<plugin::TCopClip>();
        form_ = std::make_unique<TForm1>();
        form_->SetCopyWindow(copy_.get());
        form_->show();
    }
    // A decay of t60 seconds from sample 100 on channel 1, n + 1 samples in the bank.
    void feedDecay(Extended t60, int n, int length, Extended amplitude = 1) {
        std::vector<Extended> x = test::Bank();
        AddDecay(x, 100, length, 48000, t60, 0, amplitude);
        std::copy(x.begin(), x.end(), plugin::TimeBank[0].begin());
        form_->ActionNow(n);
    }

    std::unique_ptr<plugin::TCopClip> copy_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(RoomWindowTest, DataReachOnlyAShownWindowAndTheFirstSetTheTimeWindow) {
    EXPECT_EQ(form_->windowTitle(), "Room Acoustics");
    form_->hide();
    std::fill_n(plugin::TimeBank[0].begin() + 1, 8000, Extended(0.5));
    form_->ActionNow(8000);
    EXPECT_EQ(form_->DataLength, 0);
    EXPECT_EQ(form_->MaxTimeSpin->value(), 1);  // still "no data yet"
    EXPECT_EQ(form_->TotTimeSpin->value(), 1);

    form_->show();
    form_->ActionNow(8000);
    EXPECT_EQ(form_->DataLength, 8000);  // the last sample carries data
    EXPECT_EQ(form_->MinTimeSpin->value(), 0);
    EXPECT_EQ(form_->MaxTimeSpin->value(), 21);  // the first 1000 samples at 48 kHz
    EXPECT_EQ(form_->TotTimeSpin->value(), 21);
    EXPECT_TRUE(form_->PlotPainted);
    // The first seven samples went to zero in the bank the host takes back.
    EXPECT_EQ(plugin::TimeBank[0][6], 0);
    EXPECT_EQ(plugin::TimeBank[0][7], Extended(0.5));
}

TEST_F(RoomWindowTest, PaintDrawsTheCachedPictureAndAChangedSpinRendersOnceMore) {
    feedDecay(0.3, 20000, 19000);
    form_->ViewData->SetItemIndex(CurveSchroeder);
    // The autoscale inside the render set Top and Range: asked for, not nested.
    EXPECT_EQ(form_->TopGraph->value(), 2);
    EXPECT_TRUE(form_->PlotPainted);
    const int renders = form_->RendersDone();
    const QImage before = form_->PaintBox1->Picture;
    form_->PaintBox1->repaint();
    form_->update();
    EXPECT_EQ(form_->RendersDone(), renders);

    form_->AutoScCheck->setChecked(false);
    const int afterUncheck = form_->RendersDone();
    form_->TopGraph->setValue(-20);
    EXPECT_EQ(form_->RendersDone(), afterUncheck + 1);
    EXPECT_NE(form_->PaintBox1->Picture, before);
}

// The dB autoscale leaves a level as its peak; a zoom must still scale the
// linear views by the largest sample, not by that level (which inverted them).
TEST_F(RoomWindowTest, ZoomAfterADbAutoscaleScalesTheLinearViewsByTheirPeak) {
    feedDecay(0.3, 20000, 19000, 0.5);  // peak 0.5 at sample 100, inside the first 21 ms
    form_->ViewData->SetItemIndex(CurveLogSquared);
    ASSERT_NEAR(static_cast<double>(form_->ScalePeak), 20 * std::log10(0.5), 1e-9);  // the autoscale's maximum
    form_->AutoScCheck->setChecked(false);
    form_->YZoom->setValue(200);
    form_->ViewData->SetItemIndex(CurveTimeData);
    EXPECT_EQ(form_->LinearFullScale, 0.25L);
    form_->ViewData->SetItemIndex(CurveSchroeder);  // its maximum is 0 dB
    form_->AutoScCheck->setChecked(true);
    form_->AutoScCheck->setChecked(false);
    form_->YZoom->setValue(400);
    EXPECT_EQ(form_->LinearFullScale, 0.125L);
}

TEST_F(RoomWindowTest, CursorsPushAndPullEachOther) {
    feedDecay(0.3, 20000, 19000);
    form_->ScrollBar2->setValue(300);
    form_->ScrollBar1->setValue(300);  // onto cursor 2: pushes it one sample on
    EXPECT_EQ(form_->ScrollBar2->value(), 301);
    form_->ScrollBar2->setValue(200);  // past cursor 1: pulls it one sample back
    EXPECT_EQ(form_->ScrollBar1->value(), 199);
    form_->Label31->OnClick();
    EXPECT_EQ(form_->ScrollBar1->value(), 0);
    EXPECT_EQ(form_->ScrollBar2->value(), 200);
}

TEST_F(RoomWindowTest, CursorTimesAndReadOutsShowTheUsersDecimalSeparator) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no decimal-comma locale could be made";
    feedDecay(0.3, 20000, 19000);
    form_->ScrollBar2->setValue(1001);
    form_->ScrollBar1->setValue(300);
    EXPECT_EQ(form_->Label33->text().toStdString(), "6,25 ms");
    EXPECT_EQ(form_->Label34->text().toStdString(), "20,85 ms");
    // The texts drawn on the plot and the table.
    EXPECT_EQ(CursorText(6.25L, -12.5L), "t=6,25   Y=-12,50000");
    EXPECT_EQ(T60Text(312.5L), "312,50");
}

TEST_F(RoomWindowTest, RtButtonsPlaceTheCursorsOnTheSchroederCurve) {
    feedDecay(0.3, 40000, 39000);
    form_->CalcRT30->click();
    EXPECT_EQ(form_->ViewData->ItemIndex(), CurveSchroeder);
    const std::vector<Extended>& curve = form_->Curves().CurveData();
    const int c1 = form_->ScrollBar1->value(), c2 = form_->ScrollBar2->value();
    ASSERT_GT(c1, 0);
    EXPECT_LE(curve[c1], -5);
    EXPECT_GT(curve[c1 - 1], -5);
    EXPECT_LE(curve[c2], -35);
    EXPECT_GT(curve[c2 - 1], -35);
    EXPECT_NEAR(static_cast<double>(form_->LastFit().T60), 300, 3);

    // A decay that never falls 35 dB: cursor 2 at 0 pulls cursor 1 to 0.
    form_->SchrNoiseComp->setChecked(false);
    feedDecay(30, 4095, 4096 - 100);
    form_->CalcRT30->click();
    EXPECT_EQ(form_->ScrollBar1->value(), 0);
    EXPECT_EQ(form_->ScrollBar2->value(), 0);
}

TEST_F(RoomWindowTest, TableAndGraphViewsComputeTheBandsOnce) {
    feedDecay(0.5, 60000, 59000);
    EXPECT_FALSE(form_->ParamsCurrent);
    form_->ShowParam->click();
    EXPECT_EQ(form_->ViewLittBig->ItemIndex(), 1);
    EXPECT_EQ(form_->ViewMode, 1);
    ASSERT_TRUE(form_->ParamsCurrent);
    EXPECT_NEAR(static_cast<double>(form_->Results[OctaveUnfilteredRow].RT30), 500, 5);
    form_->Results[OctaveUnfilteredRow].RT30 = 1;  // a marker: the graph must not recompute
    form_->GrRange1->setValue(3);
    form_->ViewLittBig->SetItemIndex(2);
    EXPECT_EQ(form_->ViewMode, 2);
    EXPECT_EQ(form_->Results[OctaveUnfilteredRow].RT30, 1);
    // The range keeps its order.
    form_->GrRange2->setValue(3);
    EXPECT_EQ(form_->GrRange2->value(), 4);
    form_->Ccustom->setValue(50);
    EXPECT_FALSE(form_->ParamsCurrent);
}

TEST_F(RoomWindowTest, NoiseWindowChoiceRecomputesTheCurveAndItsReadOut) {
    feedDecay(0.3, 20000, 19000);
    form_->ViewData->SetItemIndex(CurveSchroeder);
    const QString endLabel = form_->Label20->text();
    form_->ShowParam->click();
    ASSERT_TRUE(form_->ParamsCurrent);
    form_->RadioButton1->click();
    EXPECT_EQ(form_->NoiseWindowMode, NoiseWindowBeginning);
    EXPECT_FALSE(form_->RadioButton2->isChecked());
    EXPECT_FALSE(form_->ParamsCurrent);
    EXPECT_NE(form_->Label20->text(), endLabel);
    form_->RadioButton1->click();  // a second click keeps it chosen
    EXPECT_TRUE(form_->RadioButton1->isChecked());
    form_->EndNoise->setValue(10);
    EXPECT_EQ(form_->NoiseWindowMode, NoiseWindowEndPercent);
    EXPECT_FALSE(form_->RadioButton1->isChecked());
}

TEST_F(RoomWindowTest, ExportFillsAndShowsTheCopyWindow) {
    feedDecay(0.5, 60000, 59000);
    form_->SpeedButton5->click();
    EXPECT_TRUE(copy_->isVisible());
    const QStringList lines = copy_->Memo1->toPlainText().split('\n');
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0], "1/1 Octave Bands:");
    EXPECT_TRUE(lines[1].startsWith("Band,       63,"));
}

TEST_F(RoomWindowTest, SaveWritesTheShownPictureIn24BitsAndACancelWritesNothing) {
    feedDecay(0.3, 20000, 19000);
    test::TempDir folder;
    bool hiddenWhileAsking = false;
    form_->SetFileChooser([&] {
        hiddenWhileAsking = !form_->isVisible() && !form_->isEnabled();
        return std::string();
    });
    form_->SpeedButton1->click();
    EXPECT_TRUE(hiddenWhileAsking);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(form_->isVisible() && form_->isEnabled());

    const std::string name = (folder / "plot").string();
    form_->SetFileChooser([&] { return name; });
    form_->SpeedButton1->click();
    const QImage saved(QString::fromStdString(name + ".bmp"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(571, 301));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), form_->PaintBox1->Picture);
    std::ifstream file(name + ".bmp", std::ios::binary);
    char header[30] = {};
    file.read(header, sizeof header);
    EXPECT_EQ(header[28], 24);  // bits per pixel
}

}  // namespace
}  // namespace velquor::halvern
