// The frequency window driven as a user drives it: its tools, its busy
// gating, its navigation and what closing it leaves behind.

#include "graphs/FreqChild.h"

#include <cmath>
#include <memory>

#include <QMdiArea>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "core/engine/MeasurementState.h"
#include "core/scales/AxisMapping.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/DeviceState.h"
#include "graphs/FreqGraphPalette.h"
#include "graphs/FreqViewVal.h"
#include "graphs/FreqWindowForms.h"
#include "graphs/GraphSubWindow.h"
#include "graphs/KnobSliderPanel.h"
#include "graphs/OverlayFreq.h"
#include "graphs/QualContr.h"
#include "graphs/ViewOptions.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {
namespace {

// Kind passed to Open for a selection window. The same number is later expected in
// FreqViewVal->Tag and OverlayFreq->Tag, and SelectionA + 2 serves as a second, distinct window.
constexpr int SelectionA = 4;  // bank 1

// Gives the frequency window tests an MDI area, the shared tool forms, a graph host double and a
// known spectrum in bank 1. A test writes its settings first and calls Open afterwards, because
// the window takes its view from the stored keys when it opens.
class SpecChildTest : public test::GraphsWindowTest {
protected:
    void SetUp() override {
        GraphsWindowTest::SetUp();
        SetGraphHost(&graphHost);
        Recording = Playing = false;
        // Open raises this count and closing a window lowers it, so it has to start at zero for
        // the count after a close to be exact.
        SpecWindowCount = 0;
        owner = std::make_unique<QWidget>();
        CreateFreqWindowForms(owner.get());
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        // A decaying response, so that every bin holds some energy.
        auto& bank = DataBank[1];
        // The bank is global, so values left by an earlier test are wiped first. Samples start at
        // index 1: n = 0 is stored in bank[1] as exp(0) * cos(0) = 1, the value the inverse
        // transform test expects back.
        bank.fill({});
        for (int n = 0; n < 4096; ++n) bank[n + 1] = {std::exp(-n / 40.0) * std::cos(0.3 * n), 0};
        // 12 is the power of two: 2^12 = 4096 points, matching the samples written above.
        ASSERT_TRUE(ComplexFFT(bank, 12));
    }
    void TearDown() override {
        // The area goes first, so that its graph windows are destroyed while the tool forms and
        // the graph host are still in place.
        area.reset();
        ForgetFreqWindowForms();
        owner.reset();
        // The tests install lambdas here that capture their own locals by reference; they must not
        // outlive the test.
        FreqWindowImageDialogs = {};
        Recording = Playing = false;
        SetGraphHost(nullptr);
        GraphsWindowTest::TearDown();
    }

    // Opens a graph window of the given kind as a user would see it. The Tag property is set
    // before the frame is built and shown, so the window knows its kind when it first loads. The
    // area takes over the frame, and the returned pointer must not be deleted by the test. Pending
    // events are run so that showing and layout are done on return.
    TSpecChild* Open(int kind) {
        auto* w = new TSpecChild;
        w->setProperty("Tag", kind);
        ++SpecWindowCount;
        auto* frame = new GraphSubWindow(w);
        area->addSubWindow(frame);
        frame->show();
        QApplication::processEvents();
        return w;
    }
    // Runs `inDialog` once the modal dialog that `click` opens is running.
    static void WithDialog(const std::function<void()>& inDialog, QToolButton* click) {
        // The timer is armed before the click because the click does not return while the modal
        // dialog runs; the dialog's own event loop fires the callback. The callback therefore has
        // to close the dialog, or the test hangs. If no dialog opens, the click returns at once
        // and the callback runs in processEvents below.
        QTimer::singleShot(0, inDialog);
        QTest::mouseClick(click, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Reads the stored view choices Hand0 to Hand4. A key that was never written shows as -9, so
    // it cannot be mistaken for choice 0.
    static std::vector<int> HandKeys() {
        std::vector<int> v;
        for (int i = 0; i < 5; ++i) v.push_back(Settings().ReadInteger("Private", "Hand" + std::to_string(i), -9));
        return v;
    }

    test::GraphHostDouble graphHost;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<QMdiArea> area;
};

// Hand0 = 7 lies outside the X axis list and falls back to the logarithmic axis, while the valid
// Hand3 = 2 is kept and gives power in dB. The fallback thus works per key and does not discard
// the whole stored view.
TEST_F(SpecChildTest, LoadsTheStoredViewAndTakesDefaultsForChoicesOutsideTheLists) {
    Settings().WriteInteger("Private", "Hand0", 7);  // no such X axis
    Settings().WriteInteger("Private", "Hand2", 0);
    Settings().WriteInteger("Private", "Hand3", 2);
    TSpecChild* w = Open(SelectionA);
    EXPECT_EQ(w->ViewState.XAxis, XAxisLogarithmic);
    EXPECT_EQ(w->ViewState.YScale, YScalePowerDb);
    EXPECT_EQ(w->ViewState.MinFreq, 50);
    EXPECT_EQ(w->ViewState.MaxFreq, 24000);
    EXPECT_FALSE(w->Model().NoData);
    EXPECT_EQ(w->Picture().size(), w->PaintBox1->size());
}

TEST_F(SpecChildTest, ViewOptionsOkRebuildsTheViewAndCancelChangesNothing) {
    TSpecChild* w = Open(SelectionA);
    ASSERT_EQ(w->ViewState.XAxis, XAxisLogarithmic);
    WithDialog([] {
        ViewOptions->ClickItem(ListXAxis, 0);
        ViewOptions->OkButton()->click();
    }, w->SpeedButton12);
    EXPECT_EQ(HandKeys()[0], 0);
    EXPECT_EQ(w->ViewState.XAxis, XAxisLinear);

    // Taken after the OK round, when Hand0 is 0. The cancelled round picks item 2, which differs
    // from it, so a choice written or applied despite Cancel would show.
    const std::vector<int> before = HandKeys();
    WithDialog([] {
        ViewOptions->ClickItem(ListXAxis, 2);
        ViewOptions->CancelButton()->click();
    }, w->SpeedButton12);
    EXPECT_EQ(HandKeys(), before);
    EXPECT_EQ(w->ViewState.XAxis, XAxisLinear);
}

// While a measurement records or plays only View Options and the export are refused.
class SpecChildBusyTest : public SpecChildTest, public ::testing::WithParamInterface<int> {};

// The parameter selects the busy state: 1 records, 2 plays. Each state alone must be enough to
// refuse the options and the export.
TEST_P(SpecChildBusyTest, RefusesViewOptionsAndExportButNotViewValues) {
    TSpecChild* w = Open(SelectionA);
    int sizesAsked = 0;
    FreqWindowImageDialogs.ChooseImageSize = [&] { return QSize(600, 400); };
    // Counts the images delivered, not the size questions. ChooseImageSize returns a usable size,
    // so a count of 0 means the export was refused and not merely cancelled.
    FreqWindowImageDialogs.ShowImage = [&](const QImage&, bool) { ++sizesAsked; };
    Recording = GetParam() == 1;
    Playing = GetParam() == 2;
    bool optionsShown = false;
    // With the dialog refused, the callback runs after the click and finds ViewOptions hidden. The
    // reject call is there for the failing case, where an opened dialog would otherwise block the
    // test.
    WithDialog([&] {
        optionsShown = ViewOptions->isVisible();
        ViewOptions->reject();
    }, w->SpeedButton12);
    EXPECT_FALSE(optionsShown);
    QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
    QTest::mouseClick(w->PrintTime, Qt::LeftButton);
    EXPECT_EQ(sizesAsked, 0);
    QTest::mouseClick(w->SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(FreqViewVal->isVisible());
    EXPECT_EQ(FreqViewVal->Tag, SelectionA);
}

INSTANTIATE_TEST_SUITE_P(RecordingOrPlaying, SpecChildBusyTest, ::testing::Values(1, 2));

TEST_F(SpecChildTest, ExportRendersAtTheChosenSizeWithoutResizingTheWindow) {
    TSpecChild* w = Open(SelectionA);
    const QSize panel = w->Panel1->size();
    QImage shown;
    std::vector<bool> modes;
    // The height asked for is not taken as it is: 1200 x 1500 comes out as 1200 x 1000.
    FreqWindowImageDialogs.ChooseImageSize = [] { return QSize(1200, 1500); };
    FreqWindowImageDialogs.ShowImage = [&](const QImage& image, bool saveMode) {
        shown = image;
        modes.push_back(saveMode);
    };
    QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
    QTest::mouseClick(w->PrintTime, Qt::LeftButton);
    // SpeedButton7 asks for save mode and PrintTime does not. Both go through ShowImage, so the
    // image examined below is the one from PrintTime.
    ASSERT_EQ(modes, (std::vector<bool>{true, false}));
    EXPECT_EQ(shown.size(), QSize(1200, 1000));
    // Scale 2: the frame's left edge at twice the base margin, in the grid colour.
    EXPECT_EQ(test::PixelAt(shown, 2 * BaseGraphMarginLeft, 500), FreqGraphPalette.Grid);
    EXPECT_NE(test::PixelAt(shown, BaseGraphMarginLeft, 500), FreqGraphPalette.Grid);
    // The print scale is global, so it must be back at 1 once the export has been rendered at 2.
    EXPECT_EQ(GraphPrintScale, 1);
    EXPECT_EQ(w->Panel1->size(), panel);
}

TEST_F(SpecChildTest, InverseTransformInStereoGivesEqualChannelsAndRefreshesTheTimeWindows) {
    PcmInChannels = 2;
    MLSLength = 4096;
    // Both selections are marked as existing beforehand, so that the checks below prove the
    // transform dropped them.
    IrSelectionA = {3, 900, true, 1, 0};
    ScopeSelection = {1, 20, true, 0, 0};
    TSpecChild* w = Open(SelectionA);
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(IrSelectionA.Exists);
    EXPECT_FALSE(ScopeSelection.Exists);
    EXPECT_EQ(graphHost.timeRefreshes, 1);
    // SetUp stored 1 as the first sample before the forward transform. Getting 1 back, and not
    // 4096 or 1/4096, also pins the scaling of the round trip.
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[1]), 1.0, 1e-9);  // the response's first sample
    for (int i = 0; i <= 4096; ++i) ASSERT_EQ(ImpulseResponse1[i], ImpulseResponse2[i]) << i;
}

TEST_F(SpecChildTest, TrackBarSetFromCodePansAndKnobsPlacedByCodeKeepTheirPosition) {
    TSpecChild* w = Open(SelectionA);
    w->ClickFreqEnlarge();
    EXPECT_EQ(w->ViewState.MinFreq, 50);
    EXPECT_EQ(w->ViewState.MaxFreq, 24000);  // 1000 steps of 24 Hz + 50, limited to half the rate

    w->Panel_01->PlaceKnob(300);  // 24 x 300 + 50 = 7250 Hz
    ASSERT_EQ(w->ViewState.MaxFreq, 7250);
    // Panning moves both limits and keeps the width: 2450 to 9650 Hz, still 7200 wide. Position
    // 1000 would ask for 24050 to 31250 Hz, beyond the 24000 Hz limit.
    w->SetTrackPosition(100);
    EXPECT_EQ(w->ViewState.MinFreq, 24 * 100 + 50);
    EXPECT_EQ(w->ViewState.MaxFreq - w->ViewState.MinFreq, 7200);
    w->SetTrackPosition(1000);  // would pass half the rate: refused, the bar goes back
    EXPECT_EQ(w->ViewState.MinFreq, 24 * 100 + 50);
    EXPECT_EQ(w->TrackBar3->value(), 100);

    // The position set by code has to survive as given, without being rounded to the one that a
    // whole knob pixel stands for.
    w->Panel_02->PlaceKnob(1237);  // between two knob pixels
    EXPECT_EQ(w->YZoomSlider.Position, 1237);
}

TEST_F(SpecChildTest, AutoscaleNowOnADbWindowSetsZoom1250AndOffset1000) {
    Settings().WriteInteger("Private", "Hand3", 2);  // power in dB
    TSpecChild* w = Open(SelectionA);
    ASSERT_EQ(w->ViewState.YMode, YModeDb);
    // The offset and the user range are moved away from the expected result first, so that
    // autoscale has something to undo.
    w->Panel_04->SetPosition(1500);
    w->UserScale->setChecked(true);
    QTest::mouseClick(w->SpeedButton11, Qt::LeftButton);
    EXPECT_EQ(w->YZoomSlider.Position, 1250);
    EXPECT_EQ(w->YOffsetSlider.Position, 1000);
    EXPECT_FALSE(w->UserScale->isChecked());
}

TEST_F(SpecChildTest, TheUserLogRangeOfADbWindowTakesAwayTheYKnobsAndButtons) {
    Settings().WriteInteger("Private", "Hand3", 2);  // power in dB
    TSpecChild* w = Open(SelectionA);
    ASSERT_EQ(w->ViewState.YMode, YModeDb);
    const std::vector<QWidget*> controls = {w->Panel_02->Knob(), w->Panel_04->Knob(), w->Scale1Piu,
                                            w->Scale1Meno,       w->Scale2Piu,        w->Scale2Meno};
    // The second round switches the user range off again on the same window, which proves that the
    // controls come back and are usable.
    for (const bool user : {true, false}) {
        w->UserScale->setChecked(user);
        w->RefreshGraph();
        for (QWidget* c : controls) {
            EXPECT_EQ(c->isHidden(), user) << c->objectName().toStdString() << " user range " << user;
            EXPECT_EQ(c->isEnabled(), !user) << c->objectName().toStdString() << " user range " << user;
        }
    }
}

TEST_F(SpecChildTest, ClosingStoresTheRangeAndClosesTheValuesAndOverlayWindows) {
    TSpecChild* w = Open(SelectionA);
    w->Panel_01->PlaceKnob(300);
    // Knob 300 gives 50 to 7250 Hz and track position 20 shifts that to 530 to 7730 Hz. Both
    // limits now differ from the defaults of 50 and 24000, so stored defaults cannot pass for the
    // stored range.
    w->SetTrackPosition(20);
    // Copied now so that the checks after the close need nothing from the window.
    const int minFreq = w->ViewState.MinFreq, maxFreq = w->ViewState.MaxFreq;
    QTest::mouseClick(w->SpeedButton5, Qt::LeftButton);
    QTest::mouseClick(w->FreqOverButton, Qt::LeftButton);
    ASSERT_TRUE(FreqViewVal->isVisible());
    ASSERT_TRUE(OverlayFreq->isVisible());
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    TSpecChild* other = Open(SelectionA + 2);
    EXPECT_EQ(OverlayFreq->Tag, SelectionA + 2);  // a new window is the active one
    area->setActiveSubWindow(frame);
    EXPECT_EQ(OverlayFreq->Tag, SelectionA);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    EXPECT_EQ(OverlayFreq->Tag, SelectionA + 2);  // overlay actions follow the active window

    // The window closed here is not the active one; the values and overlay windows must go all the
    // same, although another graph window stays open.
    frame->close();
    QApplication::processEvents();
    EXPECT_EQ(SpecWindowCount, 1);
    EXPECT_FALSE(FreqViewVal->isVisible());
    EXPECT_FALSE(OverlayFreq->isVisible());
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserMinPlottedFreq", 0), minFreq);
    EXPECT_EQ(Settings().ReadInteger("FreqOverlay", "UserMaxPlottedFreq", 0), maxFreq);
    EXPECT_EQ(UserMinPlottedFreq, minFreq);
    EXPECT_EQ(UserMaxPlottedFreq, maxFreq);
    EXPECT_TRUE(graphHost.closedSlots.empty());  // a selection window holds no plug-in
}

TEST_F(SpecChildTest, APluginWindowReleasesItsSlotOnClosing) {
    PlugInfo& plug = PluginTable[10];
    plug.FileName = "Lowest.so";
    plug.ToMainScheme = {0, 255, 255, 255, 255};
    // For a plug-in window the kind is also its index in PluginTable, and that number is what the
    // host is told on closing.
    Open(10);
    area->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(graphHost.closedSlots, std::vector<int>{10});
}

TEST_F(SpecChildTest, PaintOnlyCopiesThePicture) {
    // A plug-in slot whose bank is outside 0..4: reported once at the first refresh, never by paints.
    PluginTable[11].ToMainScheme = {9, 255, 255, 255, 255};
    TSpecChild* w = Open(11);
    const std::size_t reported = Messages().size();
    EXPECT_EQ(reported, 1u);
    const QImage before = w->Picture();
    for (int i = 0; i < 3; ++i) {
        // repaint() paints at once, without waiting for the event loop, so each round has really
        // painted before the counts are compared.
        w->PaintBox1->repaint();
        w->repaint();
    }
    EXPECT_EQ(Messages().size(), reported);
    EXPECT_EQ(w->Picture(), before);
}

TEST_F(SpecChildTest, QualityControlWithAMissingFileSwitchesOffWithItsMessage) {
    TSpecChild* w = Open(SelectionA);
    const std::string missing = (temp_ / "Upper.spe").string();
    WithDialog([&] {
        // Neither file is created. The first message names the upper one, and the button has to
        // return to its unchecked state and glyph.
        QualContr->UpperEdit()->setText(QString::fromStdString(missing));
        QualContr->LowerEdit()->setText(QString::fromStdString((temp_ / "Lower.spe").string()));
        QualContr->OkButton()->click();
    }, w->QCcontrolButton);
    EXPECT_FALSE(w->QCcontrolButton->isChecked());
    EXPECT_EQ(w->QCcontrolButton->property("Glyph").toString(), "QCup");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front(), "File " + missing + " not found. Quality Control disabled");
}

TEST_F(SpecChildTest, CursorReadoutMarksTheColumnOfTheBinAndGoesWithTheRelease) {
    Settings().WriteInteger("Private", "Hand0", 0);  // linear axis
    TSpecChild* w = Open(SelectionA);
    // Wide bins let the pressed column and the bin's own column differ, so a line drawn under the
    // pointer instead of at the bin would be noticed.
    w->ViewState.MaxFreq = 1000;  // about 12 columns per bin
    w->RefreshGraph();
    const QImage before = w->Picture();
    const FreqPlotGeometry& g = w->Model().Geometry;
    const int pressed = g.L + g.W / 3;
    const Extended df = 48000.0L / 4096;
    // The expected column is found by going from the pressed column to a frequency, then to its
    // bin and back to a column. Bins count from 1, so bin 1 is 0 Hz and bin b lies at (b - 1) *
    // 11.72 Hz. Columns here include the left margin, as the loop's x does.
    const int f = AxisPosToFreq(w->ViewState, pressed, g.W);
    const int binColumn = LinAxisPos(g.W, w->ViewState.MinFreq, w->ViewState.MaxFreq, df * (FreqToBin(f) - 1));
    QTest::mousePress(w->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(pressed, g.T + 5));
    int changedColumns = 0, changedAtBin = 0;
    // One row just below the top of the plot is compared, leaving out the frame's own columns at
    // both sides.
    for (int x = g.L + 1; x < g.R(); ++x) {
        const bool changed = w->Picture().pixel(x, g.T + 2) != before.pixel(x, g.T + 2);
        changedColumns += changed;
        changedAtBin += changed && x == binColumn;
    }
    EXPECT_EQ(changedColumns, 1);  // the cursor line, at the bin's column
    EXPECT_EQ(changedAtBin, 1);
    QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(pressed, g.T + 5));
    EXPECT_EQ(w->Picture(), before);
}

// A screen scaled by 1.25, 1.5 or 2 gives the pointer in fractions of a
// logical pixel (x + 0.5 is the right half of column x at 2x).
TEST_F(SpecChildTest, OnAScaledScreenThePressReadsTheColumnUnderThePointer) {
    TSpecChild* w = Open(SelectionA);  // logarithmic axis: neighbouring columns near the top hold other bins
    const FreqPlotGeometry& g = w->Model().Geometry;
    const int x = g.L + 4 * g.W / 5;
    // Without this the test would prove nothing: if both columns held the same bin, a press
    // wrongly rounded up to x + 1 would give the same readout.
    ASSERT_NE(FreqToBin(AxisPosToFreq(w->ViewState, x, g.W)), FreqToBin(AxisPosToFreq(w->ViewState, x + 1, g.W)));
    QTest::mousePress(w->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, g.T + 5));
    const QImage atColumn = w->Picture();
    QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, g.T + 5));
    for (const double within : {0.25, 0.5, 0.75}) {
        const QPointF at(x + within, g.T + 5);
        // The event is built by hand because QTest::mousePress takes whole pixels only. Offsets of
        // 0.5 and 0.75 would land in the next column if the position were rounded instead of cut.
        QMouseEvent press(QEvent::MouseButtonPress, at, w->PaintBox1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w->PaintBox1, &press);
        EXPECT_TRUE(w->Picture() == atColumn) << "the readout of another column at +" << within;
        QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, g.T + 5));
    }
}

TEST_F(SpecChildTest, KnobPanelsPageByDistanceAndTheOffsetKnobSnapsToTheCentre) {
    TSpecChild* w = Open(SelectionA);
    w->parentWidget()->resize(700, 640);
    QApplication::processEvents();
    KnobSliderPanel* zoom = w->Panel_02;
    const int centre = KnobTopOf(w->YZoomSlider) + KnobHeight / 2;
    // The press 100 pixels above the knob's centre must still fall inside the panel.
    ASSERT_GT(centre, 100);
    QTest::mousePress(zoom, Qt::LeftButton, Qt::NoModifier, QPoint(8, centre - 100));
    QTest::mouseRelease(zoom, Qt::LeftButton, Qt::NoModifier, QPoint(8, centre - 100));
    // A page is 1980 div 100 = 19 positions, so the knob goes from 1000 to 905.
    EXPECT_EQ(w->YZoomSlider.Position, 1000 - 5 * 19);  // five pages of (1990 - 10) div 100
    // The knob has moved, so its top is read again. The press lies 18 pixels above that top and
    // moves it by a single step, from 905 to 904.
    QTest::mousePress(zoom, Qt::LeftButton, Qt::NoModifier, QPoint(8, KnobTopOf(w->YZoomSlider) + 12 - 30));
    QTest::mouseRelease(zoom, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(w->YZoomSlider.Position, 1000 - 95 - 1);  // near the knob: one step

    // Dragging the offset knob a little below the centre: 1040 snaps to 1000.
    KnobSliderPanel* offset = w->Panel_04;
    const KnobSlider& s = w->YOffsetSlider;
    // Pixels the knob's top can move: the panel's travel less the knob's own height. Dividing the
    // position range by it gives the positions per pixel.
    const int travel = s.Travel - KnobHeight;
    const int y = static_cast<int>(std::lround(40.0 * travel / (s.Max - s.Min)));  // about 40 positions down
    QTest::mousePress(offset->Knob(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 12));
    QTest::mouseMove(offset->Knob(), QPoint(7, 12 + y));
    QTest::mouseRelease(offset->Knob(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 12 + y));
    EXPECT_EQ(s.Position, 1000);
    // The release must also end the drag, or the next press would start from a stale state.
    EXPECT_EQ(s.DragMode, 0);
    // Three times as far: no snap.
    QTest::mousePress(offset->Knob(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 12));
    QTest::mouseMove(offset->Knob(), QPoint(7, 12 + 3 * y));
    QTest::mouseRelease(offset->Knob(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 12 + 3 * y));
    // The snap put the knob back at 1000, so three times 40 positions leads to about 1120. The
    // tolerance is roughly one pixel's worth of positions, since the mouse moves by whole pixels.
    EXPECT_NEAR(s.Position, 1120, 2000 / travel);
}

}  // namespace
}  // namespace velquor
