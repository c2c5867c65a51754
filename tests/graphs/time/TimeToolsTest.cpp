// The view interval toggle, the cursor readout, and the shared image and
// colour dialogs behind the frequency window's buttons.

#include <QSlider>

#include "graphs/BMPDimensionForm.h"
#include "graphs/FormPrintBitmap.h"
#include "graphs/GraphForms.h"
#include "graphs/FreqChild.h"
#include "graphs/TimeInputForm.h"
#include "tests/graphs/time/TimeWindowFixture.h"

namespace velquor::test {
namespace {

// The same button is clicked twice: the first click takes the interval from the dialog, the second
// returns to the slider view.
TEST_F(TimeWindowTest, ViewIntervalStartsFromTheSliderViewAndHidesTheSliders) {
    TTimeChild& w = Open(1);
    std::pair<Extended, Extended> offered;
    // The hook plays the user, noting the offered bounds before it overwrites them. It refers to a
    // local of this test, and TearDown removes it.
    SetGraphModalHook([&](QDialog& d) {
        auto& input = dynamic_cast<TTimeInputForm&>(d);
        offered = {input.FromMs, input.ToMs};
        input.FromMs = 150;  // past the data (170.6 ms): limited like To
        input.ToMs = 400;
        return 1;
    });
    Click(w.SetUserTimeRange);
    EXPECT_EQ(offered.first, 0);
    EXPECT_NEAR(offered.second, 440 / 48.0L, 1e-9);  // 440 samples at one a column
    // At 48 samples per ms, the 400 ms asked for are cut to the last sample, 8191, about 170.65
    // ms.
    EXPECT_NEAR(TimeInputForm().ToMs, 8191 / 48.0L, 1e-9);
    // 150 ms * 48 = sample 7200 now sits at x = 40, the plot's left column.
    EXPECT_EQ(w.PixelToSample(40), 7200);
    EXPECT_FALSE(w.DIBSlider1->isVisible());
    w.DIBSlider2->setValue(500);  // ignored in interval mode
    EXPECT_EQ(w.XZoom, 50);
    Click(w.SetUserTimeRange);
    EXPECT_TRUE(w.DIBSlider1->isVisible());
    EXPECT_EQ(w.PixelToSample(40), 0);
}

TEST_F(TimeWindowTest, CursorLineWithoutADragAndTheNextMoveWipesIt) {
    TTimeChild& w = Open(1);
    const int y = w.Model().Top + 10;
    Press(100);
    EXPECT_EQ(Bgr(w.Picture(), X(100), y), 0x00FFFFu) << "yellow on the black plot";
    MoveTo(200);
    EXPECT_NE(Bgr(w.Picture(), X(100), y), 0x00FFFFu);
    EXPECT_EQ(Bgr(w.Picture(), X(200), y), 0x00FFFFu);
    Release(200);
    EXPECT_FALSE(w.CursorActive());
    // No selection was armed, so press, move and release must leave all three untouched.
    EXPECT_FALSE(ScopeSelection.Exists || IrSelectionA.Exists || IrSelectionB.Exists);
}

TEST_F(TimeWindowTest, FrequencyWindowButtonsOpenTheSharedDialogs) {
    ConnectFreqWindowImageDialogs();
    TSpecChild spec;
    spec.setProperty("Tag", 2);
    spec.resize(600, 400);
    spec.show();
    std::vector<std::string> shown;
    // Returning 1, the value of QDialog::Accepted, lets a click go on from the first dialog to the
    // next.
    SetGraphModalHook([&](QDialog& d) {
        shown.push_back(d.windowTitle().toStdString());
        return 1;
    });
    Click(spec.SpeedButton2);
    Click(spec.SpeedButton7);
    EXPECT_TRUE(FormPrintBitmap().SaveMode);
    // The size chosen last (kept between showings) is the size rendered.
    EXPECT_EQ(FormPrintBitmap().Image.size(), QSize(BMPDimensionForm().ImageWidth, BMPDimensionForm().ImageHeight));
    Click(spec.PrintTime);
    EXPECT_FALSE(FormPrintBitmap().SaveMode);
    // Saving and printing go through the same two dialogs in the same order, so only SaveMode
    // tells them apart.
    EXPECT_EQ(shown, (std::vector<std::string>{"Frequency Data Graph Colors", "Image Options", "Print", "Image Options",
                                               "Print"}));
}

}  // namespace
}  // namespace velquor::test
