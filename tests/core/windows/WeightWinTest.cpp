#include "core/windows/WeightWin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/dsp/WeightingCurves.h"
#include "core/shared/SettingsStore.h"
#include "tests/core/windows/TestApplication.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

namespace wg = weight_graph;

bool IsCurvePixel(const QImage& image, QPoint p) {
    return (image.pixel(p) & 0xFFFFFF) == wg::CurveColor;
}

int CurvePixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) count += IsCurvePixel(image, {x, y});
    return count;
}

class WeightWinTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        test::EnsureApplication();
        OpenSettingsRegistry();
        savedWeightType_ = WeightType;
    }
    void TearDown() override {
        WeightType = savedWeightType_;
        SettingsRegistry.reset();
        IsolatedEnvironment::TearDown();
    }
    void Choose(TWeightWin& win, int item) {
        win.ComboBox1->setCurrentIndex(item);
        emit win.ComboBox1->activated(item);
    }
    int savedWeightType_ = 0;
};

TEST_F(WeightWinTest, OpensOnTheStoredCurve) {
    WeightType = WeightC;
    TWeightWin win;
    win.show();
    EXPECT_EQ(win.windowTitle(), "Frequency Weighting");
    EXPECT_EQ(win.ComboBox1->count(), WeightingTypeCount);
    EXPECT_EQ(win.ComboBox1->itemText(5), "AU-Weighting");
    EXPECT_EQ(win.ComboBox1->currentIndex(), WeightC);
    const QImage& image = win.Image1Picture();
    ASSERT_EQ(image.size(), QSize(412, 170));
    EXPECT_TRUE(IsCurvePixel(image, wg::PlotPoint(1000, 0)));
    EXPECT_EQ(wg::PlotPoint(1000, 0), QPoint(39 + 179, 81));
    EXPECT_TRUE(IsCurvePixel(image, wg::PlotPoint(20000, WeightingLevel(WeightC, 20000))));  // y = 110
    EXPECT_FALSE(IsCurvePixel(win.Image2Picture(), wg::PlotPoint(1000, 0)));  // the clean graph stays clean
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath("WeightWin_C.png"));  // for a person to look at
}

TEST_F(WeightWinTest, ChoosingACurveRedrawsIt) {
    WeightType = WeightC;
    TWeightWin win;
    win.show();
    Choose(win, WeightA);
    EXPECT_EQ(WeightType, WeightA);
    const QImage& image = win.Image1Picture();
    EXPECT_TRUE(IsCurvePixel(image, QPoint(39 + 74, 131)));   // 100 Hz, -19.1 dB
    EXPECT_TRUE(IsCurvePixel(image, QPoint(39 + 53, 148)));   // 64 Hz, -26.0 dB: where A starts
    EXPECT_EQ(CurvePixels(image, QRect(0, 0, 39 + 53, 170)), 0);  // below 64 Hz A lies under the plot
    EXPECT_EQ(CurvePixels(image, QRect(0, wg::PlotBottom, 412, 170 - wg::PlotBottom)), 0);
    EXPECT_FALSE(IsCurvePixel(image, wg::PlotPoint(20000, WeightingLevel(WeightC, 20000))));  // old curve gone

    Choose(win, WeightFlat);
    for (int x = wg::PlotLeft; x <= wg::PlotLeft + wg::PlotWidth; ++x)
        ASSERT_TRUE(IsCurvePixel(win.Image1Picture(), {x, wg::ZeroDbY})) << x;
    EXPECT_EQ(CurvePixels(win.Image1Picture(), QRect(0, 0, 412, 170)), wg::PlotWidth + 1);  // nothing but the line
}

TEST_F(WeightWinTest, CloseStoresTheChoice) {
    WeightType = WeightFlat;
    TWeightWin win;
    win.show();
    Choose(win, WeightAU);
    win.Button1->click();
    EXPECT_EQ(win.result(), QDialog::Accepted);
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(Settings().ReadInteger("CalibComp", "WeightType", -1), WeightAU);
}

TEST(WeightGraph, CurvePathsKeepInsideThePlot) {
    for (int type = WeightA; type <= WeightAU; ++type) {
        const auto path = wg::CurvePath(type);
        ASSERT_FALSE(path.empty());
        for (std::size_t i = 1; i < path.size(); ++i) {
            ASSERT_LT(path[i].y(), wg::PlotBottom) << type;
            ASSERT_NE(path[i], path[i - 1]) << type;
        }
        if (type != WeightU && type != WeightAU) {  // U falls under the plot above 20 kHz
            EXPECT_EQ(path.back().x(), wg::PlotLeft + wg::PlotWidth) << type;  // 48 kHz
        }
    }
    EXPECT_EQ(wg::CurvePath(WeightA).front(), QPoint(39 + 53, 148));   // starts at 64 Hz
    EXPECT_EQ(wg::CurvePath(WeightB).front(), wg::PlotPoint(50, WeightingLevel(WeightB, 50)));
    EXPECT_TRUE(wg::CurvePath(6).empty());
    EXPECT_TRUE(wg::CurvePath(-1).empty());
}

}  // namespace
}  // namespace velquor
