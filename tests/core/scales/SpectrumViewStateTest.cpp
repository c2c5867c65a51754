#include <gtest/gtest.h>

#include "core/scales/SpectrumViewState.h"
#include "tests/core/scales/ScalesFixture.h"

namespace velquor::test {
namespace {

using ViewOptions = ScalesTest;

Spectrum_ViewOpt Selected(int s0, int s1, int s2, int s3, int s4) {
    Spectrum_ViewOpt opt;
    opt.Selected = {s0, s1, s2, s3, s4};
    return opt;
}

TEST_F(ViewOptions, ItemListsOfSelectionAndPluginKinds) {
    Spectrum_ViewOpt opt;
    FillViewOptItems(4, opt, "");
    EXPECT_EQ(opt.Count, (std::array<int, 5>{3, 2, 4, 3, 2}));
    EXPECT_EQ(opt.Items[0][2], "Octave (+)");
    EXPECT_EQ(opt.Items[1][1], "1/1 Octave");
    EXPECT_EQ(opt.Items[2][3], "Imaginary Part");
    EXPECT_EQ(opt.Items[3][2], "Power (dB)");
    EXPECT_EQ(opt.Items[4][1], "Bar");

    PluginTable[77].ItemsYAxis = "Decay";
    PluginTable[77].ItemsYScale = "dB SPL";
    FillViewOptItems(77, opt, "ignored.so");
    EXPECT_EQ(opt.Count, (std::array<int, 5>{3, 2, 1, 1, 2}));
    EXPECT_EQ(opt.Items[2][0], "Decay");
    EXPECT_EQ(opt.Items[3][0], "dB SPL");

    // Any other kind keeps the Y lists it had.
    FillViewOptItems(3, opt, "");
    EXPECT_EQ(opt.Count[2], 1);
    EXPECT_EQ(opt.Items[2][0], "Decay");
}

TEST_F(ViewOptions, SelectionKindYTable) {
    struct Case { int s2, s3; int yAxis, yScale; Extended top, bottom; int yMode; };
    // YScale 16 / YTop 55 / YBottom -5 are the "unchanged" values of the starting state.
    const Case cases[] = {
        {0, 0, 1, 1, 1.0L, 0, 1},    {0, 1, 1, 2, 1.0L, 0, 1},     {0, 2, 1, 4, 140, 0, 4},
        {1, 0, 2, 16, 180, 0, 2},    {1, 2, 2, 16, 180, 0, 2},     {2, 0, 4, 1, 1.0L, 0, 2},
        {2, 1, 4, 2, 1.0L, 0, 2},    {2, 2, 4, 16, 55, -5, 2},     {3, 0, 8, 1, 1.0L, 0, 2},
        {3, 1, 8, 2, 1.0L, 0, 2},    {3, 2, 8, 16, 55, -5, 2},
    };
    for (const Case& c : cases) {
        Spectrum_ViewState vs;
        vs.MinFreq = 50;
        vs.MaxFreq = 24000;
        vs.YScale = 16;
        vs.YTop = 55;
        vs.YBottom = -5;
        vs.YMode = 1;
        ViewOptToViewState(2, Selected(2, 1, c.s2, c.s3, 1), vs);
        SCOPED_TRACE(testing::Message() << "s2=" << c.s2 << " s3=" << c.s3);
        EXPECT_EQ(vs.YAxis, c.yAxis);
        EXPECT_EQ(vs.YScale, c.yScale);
        EXPECT_EQ(vs.YTop, c.top);
        EXPECT_EQ(vs.YBottom, c.bottom);
        EXPECT_EQ(vs.YMode, c.yMode);
        EXPECT_EQ(vs.XAxis, 4);
        EXPECT_EQ(vs.Octave, 2);
        EXPECT_EQ(vs.DrawingMode, 2);
        EXPECT_EQ(vs.MinFreq, 50);
        EXPECT_EQ(vs.MaxFreq, 24000);
    }
}

TEST_F(ViewOptions, SelectionRoundTripOverEveryItem) {
    for (int s0 = 0; s0 < 3; ++s0)
        for (int s1 = 0; s1 < 2; ++s1)
            for (int s2 = 0; s2 < 4; ++s2)
                for (int s3 = 0; s3 < 3; ++s3)
                    for (int s4 = 0; s4 < 2; ++s4) {
                        Spectrum_ViewState vs;
                        vs.YScale = YScalePowerDb;  // what "unchanged" keeps
                        ViewOptToViewState(6, Selected(s0, s1, s2, s3, s4), vs);
                        Spectrum_ViewOpt back = Selected(-1, -1, -1, -1, -1);
                        ViewStateToViewOpt(6, back, vs);
                        // Phase keeps the scale it had, and so does a dB scale on the real or imaginary part.
                        const int expectedS3 = (s2 == 1) ? 2 : s3;
                        EXPECT_EQ(back.Selected, (std::array<int, 5>{s0, s1, s2, expectedS3, s4}))
                            << s0 << s1 << s2 << s3 << s4;
                    }
}

TEST_F(ViewOptions, PluginKindTakesRangeAndModeFromItsRow) {
    PluginTable[50].MaxYScale = 30;
    PluginTable[50].MinYScale = -30;
    PluginTable[50].OffsetYScale = 1;
    Spectrum_ViewState vs;
    ViewOptToViewState(50, Selected(1, 0, 0, 0, 0), vs);
    EXPECT_EQ(vs.YAxis, 16);
    EXPECT_EQ(vs.YScale, 16);
    EXPECT_EQ(vs.YTop, 30);
    EXPECT_EQ(vs.YBottom, -30);
    EXPECT_EQ(vs.YMode, 2);
    EXPECT_EQ(vs.XAxis, 2);

    Spectrum_ViewOpt back = Selected(-1, -1, -1, -1, -1);
    ViewStateToViewOpt(50, back, vs);
    EXPECT_EQ(back.Selected, (std::array<int, 5>{1, 0, 0, 0, 0}));

    PluginTable[50].OffsetYScale = 2;
    ViewOptToViewState(50, Selected(1, 0, 0, 0, 0), vs);
    EXPECT_EQ(vs.YMode, 4);
    PluginTable[50].OffsetYScale = 9;  // no such mode: keeps the one it had
    ViewOptToViewState(50, Selected(1, 0, 0, 0, 0), vs);
    EXPECT_EQ(vs.YMode, 4);
}

TEST_F(ViewOptions, UnknownCodesAndIndicesChangeNothing) {
    Spectrum_ViewState vs;
    vs.XAxis = 8;
    vs.Octave = 3;
    vs.DrawingMode = 7;
    vs.YAxis = 32;
    vs.YScale = 16;
    Spectrum_ViewOpt opt = Selected(2, 1, 3, 2, 1);
    ViewStateToViewOpt(2, opt, vs);
    EXPECT_EQ(opt.Selected, (std::array<int, 5>{2, 1, 3, 2, 1}));

    const Spectrum_ViewState before = vs;
    ViewOptToViewState(2, Selected(5, -1, 9, 9, 3), vs);
    EXPECT_EQ(vs.XAxis, before.XAxis);
    EXPECT_EQ(vs.Octave, before.Octave);
    EXPECT_EQ(vs.DrawingMode, before.DrawingMode);
    EXPECT_EQ(vs.YAxis, before.YAxis);
    EXPECT_EQ(vs.YScale, before.YScale);
}

}  // namespace
}  // namespace velquor::test
