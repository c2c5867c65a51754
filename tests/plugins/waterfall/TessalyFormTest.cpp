// The waterfall window driven as a user would: the checks before a waterfall,
// the first-slice view's special cases, the colours that matter, the kept
// waterfall, the notice of a cut selection, autoscale, export and refreshes.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/Colors.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/waterfall/TessalyForm.h"
#include "plugins/waterfall/TessalyParameters.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

// The plug-in frame's hook; the window is tested without the frame.
void velquor::plugin::ParametersStored() {}

namespace velquor::tessaly {
namespace {

using plugin::Params;
using plugin::TimeBank;

constexpr int Rate = 48000;
constexpr int SelStart = 20;

// Inside the plot rectangle, clear of its border and axes.
int CountInPlot(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = PlotTop + 1; y < PanelHeight - 120 - 1; ++y)
        for (int x = PlotLeft + 2; x < PanelWidth - 40 - 2; ++x) count += picture.pixel(x, y) == colour;
    return count;
}

int CountInRows(const QImage& picture, int top, int bottom, QRgb colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == colour;
    return count;
}

const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255), Navy = BgrColor(Colour::Navy).rgb(),
           Red = BgrColor(Colour::Red).rgb();

class TessalyFormTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        test::TestApp();
        Params = {};
        Params.SampleRate = Rate;
        Params.InputChannels = 2;
        Params.WindowName = "Rectangular";
        Select(4000);
        SelectionTruncated = false;
        TimeBank[0].fill(0);
        TimeBank[1].fill(0);
        // A decaying 2 kHz resonance from sample 30 and its reflection.
        for (int i = 30; i < 8000; ++i) {
            const Extended t = Extended(i - 30) / Rate;
            TimeBank[0][i] = std::exp(-t / 0.004L) * std::sin(2 * 3.14159265358979L * 2000 * t);
            if (i >= 630) TimeBank[0][i] += 0.3L * std::exp(-(i - 630) / (0.002L * Rate)) * std::cos(0.9L * (i - 630));
        }
        form = std::make_unique<TForm1>();
    }
    static void Select(int length) {
        Params.IrSelAStart = SelStart;
        Params.IrSelAEnd = SelStart + length;
        Params.IrSelAExists = true;
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(TessalyFormTest, WaterfallChecksTheSelection) {
    struct Case {
        const char* name;
        int length;
        bool exists;
        bool drawn;
    } cases[] = {
        {"100 slices of 2.0833 ms against 100 samples (1.875 ms)", 100, true, false},
        {"exactly the selection less 10 samples", 110, true, true},
        {"no selection A", 4000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.length);
        Params.IrSelAExists = c.exists;
        form->show();
        form->CalcWaterClick();
        EXPECT_EQ(form->WaterfallDrawn(), c.drawn);
        // The refusal's two lines on red at 250 and 260.
        const int red = CountInRows(form->Picture(), 250, 272, Red);
        if (c.drawn) EXPECT_EQ(red, 0);
        else EXPECT_GT(red, 100);
    }
}

TEST_F(TessalyFormTest, ShortSelectionShowsNoAxes) {
    form->WhiteCheck->setChecked(true);
    form->show();
    // The left axis at x = 70 in the foreground colour, here black.
    const auto axisPixels = [&] {
        int n = 0;
        for (int y = PlotTop + 1; y < PanelHeight - 120; ++y) n += form->Picture().pixel(PlotLeft, y) == Black;
        return n;
    };
    EXPECT_GT(axisPixels(), 100);
    Select(9);
    form->ShowFirstClick();
    EXPECT_EQ(axisPixels(), 0);
}

TEST_F(TessalyFormTest, ClassicSchemeFillsBlackOnWhiteAndMinAboveMaxDrawsNoBins) {
    form->WhiteCheck->setChecked(true);
    form->ColorMode->SetItemIndex(0);
    form->show();
    EXPECT_EQ(form->Picture().pixel(5, PanelHeight - 5), White);
    EXPECT_GT(CountInPlot(form->Picture(), Black), 500);
    EXPECT_GT(CountInPlot(form->Picture(), BgrColor(Colour::Lime).rgb()), 50);
    form->MaxFreqSpin->setValue(1000);
    form->MinFreqSpin->setValue(5000);
    EXPECT_EQ(CountInPlot(form->Picture(), Black), 0);
    EXPECT_GT(CountInPlot(form->Picture(), Navy), 1000);  // the plot area and its dotted grid remain
    EXPECT_EQ(form->Picture().pixel(PlotLeft, PlotTop + 50), Black);  // and the axes
}

TEST_F(TessalyFormTest, WaterfallIsKeptUntilAControlChanges) {
    form->NumSlicesSpin->setValue(40);
    form->DpointsSpin->setValue(5);
    form->show();
    const QImage firstSlice = form->Picture();
    form->CalcWaterClick();
    ASSERT_TRUE(form->WaterfallDrawn());
    const QImage waterfall = form->Picture();
    if (const char* keep = std::getenv("VQ_KEEP_PICTURES")) {
        firstSlice.save(QString(keep) + "/waterfall-first.png");
        waterfall.save(QString(keep) + "/waterfall.png");
    }
    EXPECT_NE(waterfall, firstSlice);
    form->ActionNow();  // a refresh keeps the waterfall
    EXPECT_EQ(form->Picture(), waterfall);
    form->DpointsSpin->setValue(4);
    EXPECT_FALSE(form->WaterfallDrawn());
    EXPECT_EQ(form->Picture(), firstSlice);
}

TEST_F(TessalyFormTest, NoticeOfACutSelectionAtTheNextShowOncePerPush) {
    Params.IrSelAStart = 100;
    Params.IrSelAEnd = 20000;
    LimitSelectionA(Params);
    EXPECT_EQ(Params.IrSelAEnd, 16484);
    form->show();
    EXPECT_EQ(test::ShownMessageTexts(),
              std::vector<std::string>{"Waterfall Plugin will use only first 16384 points of Selection A\r\r"
                                       "Please decrease length of I.R. Selection A"});
    form->hide();
    form->show();  // no push since: nothing to tell
    EXPECT_EQ(test::ShownMessageTexts().size(), 1u);
    Params.IrSelAEnd = 20000;  // a push that cuts again while the window is open
    LimitSelectionA(Params);
    EXPECT_EQ(test::ShownMessageTexts().size(), 1u);
    form->hide();
    form->show();  // the host's restore after its dialog
    EXPECT_EQ(test::ShownMessageTexts().size(), 2u);
    EXPECT_FALSE(SelectionTruncated);
    Params.IrSelAEnd = 16484;
    LimitSelectionA(Params);
    EXPECT_FALSE(SelectionTruncated);
}

TEST_F(TessalyFormTest, AutoscaleReadsTheFirstSlicesLevels) {
    // Slice 0 transforms samples SelStart + 2 onwards (buffer elements 1..N)
    // under a rectangular window without attack: every weight is 1.
    const int first = SelStart + 2;
    const double halfN = 1024 / std::sqrt(2.0);  // the amplitude of a 0 dB bin
    // a at 0 and -r a at 256 samples: |X_k| = a |1 - r e^(-i pi k / 2)|, between
    // a (1 - r) at every fourth bin and a (1 + r) two bins further.
    const double ratio = std::pow(10.0, -150.0 / 20), r = (1 - ratio) / (1 + ratio), a = halfN / (1 + r);
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> samples;
        int top, range;
    } cases[] = {
        {"one sample: flat, the least range", {{first + 10, 1.0}}, int(std::lround(20 * std::log10(std::sqrt(2.0) / 1024))), 4},
        {"0 dB down to -150 dB", {{first, a}, {first + 256, -r * a}}, 0, 150},
    };
    form->ComboBox2->setCurrentIndex(0);  // Water-Rectangular
    form->SpinEdit1->setValue(0);        // no attack
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeBank[0].fill(0);
        for (auto [index, value] : c.samples) TimeBank[0][index] = value;
        form->ShowFirstClick();
        form->SpeedButton2->click();
        EXPECT_EQ(form->TopGraph->value(), c.top);
        EXPECT_EQ(form->RangeGraph->value(), c.range);
    }
}

TEST_F(TessalyFormTest, SaveWritesA24BitBitmapAndCancelWritesNothing) {
    form->show();
    const std::filesystem::path folder = temp_ / "pictures", file = folder / "plot.bmp";
    std::filesystem::create_directory(folder);
    form->SetFileChooser([] { return std::string(); });
    form->SpeedButton1->click();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    form->SetFileChooser([&] { return file.string(); });
    form->SpeedButton1->click();
    const std::string bytes = test::ReadFileBytes(file);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(PanelWidth, PanelHeight));
}

TEST_F(TessalyFormTest, FrequencySpinsStayBelowHalfTheRateOnceThereIsOne) {
    Params.SampleRate = 0;
    form->show();
    EXPECT_EQ(form->MaxFreqSpin->value(), 20000);
    Params.SampleRate = 22050;
    form->ActionNow();
    EXPECT_EQ(form->MaxFreqSpin->value(), 11025);
    EXPECT_EQ(form->MinFreqSpin->value(), 200);
}

TEST_F(TessalyFormTest, ActionNowRepaintsOnlyAVisibleWindow) {
    form->show();
    const QImage before = form->Picture();
    for (int i = 1; i <= 50; ++i) TimeBank[0][i] *= 0.01L;
    form->hide();
    form->ActionNow();
    EXPECT_EQ(form->Picture(), before);
    form->show();
    form->ActionNow();
    EXPECT_NE(form->Picture(), before);
}

}  // namespace
}  // namespace velquor::tessaly
