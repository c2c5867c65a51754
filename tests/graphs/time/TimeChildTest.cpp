/*
 * Drives a whole time window with clicks and mouse events, and checks what they leave in the
 * shared selections, the sample arrays, the message boxes and the window itself. Open takes the
 * kind of window: 0 works on ScopeSelection, 1 on IrSelectionA and IrSelectionB. A drag is an
 * arming click followed by Press, MoveTo and Release, whose arguments are sample numbers, not
 * pixels. The selections and settings are globals that outlive a window, so the loops that drag in
 * several windows reset them first. Answers to message boxes have to be set before the click or
 * release that asks.
 */
#include <QLabel>
#include <QSlider>

#include "graphs/TimeSelectionEdit.h"
#include "tests/graphs/time/TimeWindowFixture.h"

namespace velquor::test {
namespace {

// The 1077 wide window gives its plot box 1077 - 77 = 1000 pixels, and margins of 40 and 20 leave
// 940 columns. With shared geometry the second refresh would turn the first window's 440 into 940.
TEST_F(TimeWindowTest, MappingIsTheWindowsOwn) {
    TTimeChild& w = Open(1);
    EXPECT_EQ(w.Model().W, 440);
    EXPECT_EQ(w.PixelToSample(40 + 17), 17);
    TTimeChild other(1);
    other.resize(1077, 383);
    other.show();
    other.Refresh();
    EXPECT_EQ(other.Model().W, 940);
    EXPECT_EQ(w.Model().W, 440) << "one window's refresh leaves another's geometry alone";
}

// The press makes a selection of one sample, Start = End = 100. That is short enough for the
// release to ask, and No keeps the selection but moves End to 101. DragMode is 1 while armed and
// returns to 0 after the release.
TEST_F(TimeWindowTest, ClickCreatesAndNoLeavesTwoSamples) {
    TTimeChild& w = Open(0);
    SetMessageAnswers({MsgResult::No});
    Click(w.SpeedButton8);
    EXPECT_EQ(ScopeSelection.DragMode, 1);
    Press(100);
    EXPECT_TRUE(ScopeSelection.Exists);
    EXPECT_EQ(ScopeSelection.Start, 100);
    EXPECT_EQ(ScopeSelection.End, 100);
    Release(100);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(ScopeSelection.Start, 100);
    EXPECT_EQ(ScopeSelection.End, 101);
    EXPECT_EQ(ScopeSelection.DragMode, 0);
}

TEST_F(TimeWindowTest, DraggedSelectionsByTable) {
    struct Case {
        int kind;
        TimeSelection* selection;
        // A pointer to member, because the table is built before the row's window exists; w.*c.arm
        // finds the button in the window just opened.
        QToolButton* TTimeChild::*arm;
        int press, move;
        int start, end;
        std::size_t questions;
    };
    // OrdineFFT 12 means an FFT of 4096 samples, so a drag from 1000 to 8000 stops at 1000 + 4095
    // = 5095. All positions are multiples of 40, the samples in one column, so each converts to a
    // pixel and back without rounding.
    const Case cases[] = {
        {1, &IrSelectionA, &TTimeChild::SpeedButton9, 1000, 8000, 1000, 5095, 0},  // A stops at Start + FFT - 1
        {0, &ScopeSelection, &TTimeChild::SpeedButton8, 1000, 8000, 1000, 5095, 0},
        {1, &IrSelectionB, &TTimeChild::SpeedButton10, 1000, 1360, 1000, 1360, 0},
        {1, &IrSelectionA, &TTimeChild::SpeedButton9, 2000, 2360, 2000, 2360, 0},
    };
    for (const Case& c : cases) {
        ResetSharedState();
        testing_hooks::ClearShownMessages();
        TTimeChild& w = Open(c.kind);
        w.XZoom = 2000;  // 40 samples a column: the plot spans 17600 samples
        w.Refresh();
        Click(w.*c.arm);
        Press(c.press);
        MoveTo(c.move);
        Release(c.move);
        EXPECT_EQ(c.selection->Start, c.start) << c.press << " " << c.move;
        EXPECT_EQ(c.selection->End, c.end) << c.press << " " << c.move;
        EXPECT_EQ(Messages().size(), c.questions);
    }
}

// A screen scaled by 1.25, 1.5 or 2 gives the pointer in fractions of a
// logical pixel (x + 0.5 is the right half of column x at 2x).
TEST_F(TimeWindowTest, OnAScaledScreenTheSelectionTakesTheSamplesUnderThePointer) {
    // All three fractions lie inside the pressed column, so the position must be cut down to its
    // pixel. Rounding 0.5 or 0.75 up would select 101 to 301.
    for (const double within : {0.25, 0.5, 0.75}) {
        ResetSharedState();
        TTimeChild& w = Open(1);  // one sample a column
        Click(w.SpeedButton9);
        // Builds the event by hand to keep the fraction. As in Qt's own events, a move names no
        // button but has the left one held, and a release names the left one with none held.
        const auto send = [&](QEvent::Type type, int s, Qt::MouseButton button, Qt::MouseButtons held) {
            const QPointF at(X(s) + within, 50);
            QMouseEvent e(type, at, w.PaintBox1->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(w.PaintBox1, &e);
        };
        send(QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, 300, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 300, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(IrSelectionA.Start, 100) << within;
        EXPECT_EQ(IrSelectionA.End, 300) << within;
    }
}

TEST_F(TimeWindowTest, TenPointsAskElevenDoNot) {
    TTimeChild& w = Open(1);
    // Samples 100 to 109 are ten points and raise the question, 100 to 110 are eleven and do not.
    // After No, an End that differs from Start stays where the drag left it.
    for (const auto& [last, asked] : {std::pair{109, 1u}, std::pair{110, 0u}}) {
        testing_hooks::ClearShownMessages();
        IrSelectionA = {};
        SetMessageAnswers({MsgResult::No});
        Click(w.SpeedButton9);
        Press(100);
        MoveTo(last);
        Release(last);
        EXPECT_EQ(Messages().size(), asked) << last;
        EXPECT_EQ(IrSelectionA.End, last);
    }
}

TEST_F(TimeWindowTest, TheBankOfTheSelectionChangesWhileDragging) {
    for (int i = 0; i < 8192; ++i) ImpulseResponse1[static_cast<std::size_t>(i)] = 1;
    TTimeChild& w = Open(1);
    Click(w.SpeedButton9);
    Press(10);
    MoveTo(200);
    // Copied before the next move overwrites the bank, and read before the release, so the
    // spectrum must follow the moves themselves. Going from 10..200 to 10..400 adds 200 samples of
    // value 1, comfortably above the 150 asked for.
    const Extended first = DataBank[1][1].Re;
    MoveTo(400);
    // The DC bin sums the selection's samples: it grows with the selection.
    EXPECT_GT(DataBank[1][1].Re, first + 150);
    Release(400);
}

TEST_F(TimeWindowTest, SelectButtonsAndBFromA) {
    TTimeChild& scope = Open(0);
    Click(scope.SpeedButton13);
    EXPECT_EQ(ScopeSelection.Start, 0);
    EXPECT_EQ(ScopeSelection.End, 4095);
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(host.popups[0], "Press F5 to refresh Windows");
    TTimeChild& ir = Open(1);
    Click(ir.SpeedButton15);
    EXPECT_EQ(IrSelectionA.End, 4097);
    // B is laid directly after A with the same length: 100..199 gives 200..299.
    IrSelectionA = {100, 199, true};
    Click(ir.SpeedButton11);
    EXPECT_EQ(IrSelectionB.Start, 200);
    EXPECT_EQ(IrSelectionB.End, 299);
    // Less data than the FFT: End = the data length, pulled back to the last sample.
    OrdineFFT = 13;
    Open(0);
    Click(window->SpeedButton13);
    EXPECT_EQ(ScopeSelection.End, 8191);
}

TEST_F(TimeWindowTest, ButtonsByKindAndMonoLeftChannel) {
    TTimeChild& scope = Open(0);
    EXPECT_TRUE(scope.SpeedButton13->isEnabled());
    EXPECT_FALSE(scope.SpeedButton15->isEnabled());
    EXPECT_TRUE(scope.SpeedButton24->isEnabled());
    EXPECT_FALSE(scope.SpeedButton22->isEnabled());
    // In mono the left trace is the only one, so a click on its button must leave it checked.
    Click(scope.SpeedButton21);
    EXPECT_TRUE(scope.SpeedButton21->isChecked()) << "L cannot be released in mono";
    TTimeChild& ir = Open(1);
    EXPECT_FALSE(ir.SpeedButton13->isEnabled());
    EXPECT_TRUE(ir.SpeedButton9->isEnabled());
    EXPECT_EQ(ir.Label4->text(), "");
}

TEST_F(TimeWindowTest, SelectionButtonsFollowThePluginThatHoldsThem) {
    struct Case {
        PluginSelectionState plugin;
        bool selectionsEnabled;
    };
    // Of these pairs only {true, true} takes the selection buttons away; either flag alone leaves
    // them enabled. The host state is set before Open so that the new window meets it.
    for (const Case& c : {Case{{false, true}, true}, Case{{true, true}, false}, Case{{true, false}, true}}) {
        host.selections = c.plugin;
        TTimeChild& scope = Open(0);
        EXPECT_EQ(scope.SpeedButton8->isEnabled(), c.selectionsEnabled) << c.plugin.setByPlugin << c.plugin.allowed;
        EXPECT_EQ(scope.SpeedButton13->isEnabled(), c.selectionsEnabled);
        EXPECT_FALSE(scope.SpeedButton15->isEnabled()) << "impulse selections stay off in the scope";
        EXPECT_TRUE(scope.SpeedButton24->isEnabled()) << "not a selection button";
    }
}

TEST_F(TimeWindowTest, LocatePeakBringsThePeakIntoView) {
    SetInput(65536);
    IrPeakIndex1 = 50000;
    TTimeChild& w = Open(1);
    EXPECT_TRUE(w.SpeedButton17->isEnabled());
    Click(w.SpeedButton17);
    EXPECT_EQ(w.XZoom, 50);
    // One scroll step is 8 / 320 x 131072 = 3276.8 fiftieths of a sample, about 66 samples, so the
    // peak cannot be placed exactly. The test only asks that it lies between the plot's edges,
    // after which the button turns itself off.
    const int first = w.PixelToSample(40), last = w.PixelToSample(40 + w.Model().W);
    EXPECT_LE(first, 50000);
    EXPECT_GE(last, 50000);
    EXPECT_FALSE(w.SpeedButton17->isEnabled());
}

TEST_F(TimeWindowTest, LocatePeakPastTheDataKeepsTheZoom) {
    SetInput(8192);
    // Sample 8197 is past the 8192 samples of data, so no view can show it. The button is enabled
    // all the same, and its click must leave zoom and scroll alone instead of going to zoom 50.
    IrPeakIndex1 = 8192 + 5;
    TTimeChild& w = Open(1);
    w.DIBSlider2->setValue(200);
    ASSERT_EQ(w.XZoom, 200);
    ASSERT_TRUE(w.SpeedButton17->isEnabled());
    Click(w.SpeedButton17);
    EXPECT_EQ(w.XZoom, 200);
    EXPECT_EQ(w.DIBSlider1->value(), 0);
}

// The clicks meet the checks in turn: no file loaded, 44100 against 48000, then equal rates. A
// refused click releases the button again, and the accepted one adds no message, so two remain.
TEST_F(TimeWindowTest, FreeFieldMessages) {
    TTimeChild& w = Open(1);
    Click(w.SpeedButton19);
    EXPECT_FALSE(w.SpeedButton19->isChecked());
    FreeFieldIr.Loaded = true;
    FreeFieldIr.SampleRate = 44100;
    Click(w.SpeedButton19);
    EXPECT_FALSE(w.SpeedButton19->isChecked());
    FreeFieldIr.SampleRate = 48000;
    Click(w.SpeedButton19);
    EXPECT_TRUE(w.SpeedButton19->isChecked());
    const std::vector<std::string> m = Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Free Field Impulse Response file not found");
    EXPECT_EQ(m[1], "Free Field Impulse Response Sample Rate = 44100 (Hz)\rCurrent Setings Sample Rate = 48000 "
                    "(Hz)\r\rTo overlay two Impulse Responses the Sample Rate values must be equal");
}

TEST_F(TimeWindowTest, ClearDataAsksAndStaysWithinTheData) {
    TTimeChild& w = Open(1);
    // Ones are also written past the 8192 input samples, so that a clear which runs too far shows.
    for (int i = 0; i < 9000; ++i) ImpulseResponse1[static_cast<std::size_t>(i)] = 1;
    IrPeak1 = 1;
    IrSelectionA = {8000, 20000, true};  // an end past the data clears only up to it
    // One answer for each of the four clicks, used in order. The click whose selection lies past
    // the data asks as well; otherwise its Yes would go to the next click and clear what No should
    // keep.
    SetMessageAnswers({MsgResult::Yes, MsgResult::Yes, MsgResult::No, MsgResult::Yes});
    Click(w.SpeedButton23);
    EXPECT_EQ(ImpulseResponse1[7999], 1);
    EXPECT_EQ(ImpulseResponse1[8000], 0);
    EXPECT_EQ(ImpulseResponse1[8191], 0);
    EXPECT_EQ(ImpulseResponse1[8192], 1);
    // Wholly past the data (left from a longer input): no sample of the data lies between the cursors.
    ImpulseResponse1[8191] = 1;
    IrSelectionA = {8500, 8600, true};
    Click(w.SpeedButton23);
    EXPECT_EQ(ImpulseResponse1[8191], 1);
    Click(w.SpeedButton20);  // No
    EXPECT_EQ(IrPeak1, 1);
    // The full clear zeroes elements 0 to 8193, two past the data, and resets the stored peak.
    Click(w.SpeedButton20);
    EXPECT_EQ(ImpulseResponse1[0], 0);
    EXPECT_EQ(ImpulseResponse1[8193], 0);
    EXPECT_EQ(ImpulseResponse1[8194], 1);
    EXPECT_EQ(IrPeak1, 0);
}

}  // namespace
}  // namespace velquor::test
