// The impedance window driven offscreen: creation defaults, the time spins,
// the close box, a loaded curve, the plot's pixels and the Thiele/Small pages
// after measurements of the jig.

#include <QTest>

#include <cmath>
#include <complex>
#include <fstream>

#include <QMouseEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/impedance/ImpedancePlot.h"
#include "plugins/impedance/PlotScales.h"
#include "plugins/impedance/window/ImpedanceWindow.h"
#include "plugins/impedance/window/PlotBox.h"
#include "tests/plugins/impedance/JigChannels.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

using namespace ombrix;

// Stands in for the host: it counts close requests and keeps the parameters of the latest one.
// Other messages are ignored.
class Recorder : public MessageWindow {
public:
    int count = 0;
    std::intptr_t w = 0, l = 0;

protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
        // The commas join all three updates into one statement, so the parameters change only
        // together with the count.
        if (message == VQ_CLOSE_REQUEST) ++count, w = wParam, l = lParam;
    }
};

class ImpedanceWindowTest : public IsolatedEnvironment {
protected:
    // The base environment comes first, then the application object, which Qt needs before a
    // widget can be built.
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
        // The time banks are shared by the whole process and outlive a test. Without this a window
        // would start with the response that the previous test measured.
        for (auto& bank : plugin::TimeBank) std::fill(bank.begin(), bank.end(), 0.0L);
    }
    std::unique_ptr<TForm1> Open(int rate = 48000) {
        // The window works on the shared banks, so Measure can fill them without going through it.
        // It is shown at once because a hidden window ignores new data.
        auto w = std::make_unique<TForm1>(plugin::TimeBank, rate, 65536);
        w->show();
        return w;
    }
    // The host pushes channels of the jig and refreshes.
    void Measure(TForm1& w, const ImpedanceJig& jig) {
        // The banks must be filled before ActionNow, which makes the window take the new data and
        // compute from it.
        FillJigChannels(plugin::TimeBank, jig);
        w.ActionNow(JigPoints);
    }
    static void Type(QLineEdit* edit, const char* text, QPushButton* set) {
        // Setting the text does not apply it: the value is checked and taken over when the button
        // beside the field is clicked, as for a user.
        edit->setText(text);
        QTest::mouseClick(set, Qt::LeftButton);
    }
};

TEST_F(ImpedanceWindowTest, CreationDefaultsFollowTheSampleRate) {
    struct Case { int rate, maxFreq, timeView; };
    for (const Case& c : {Case{32000, 15500, 10}, Case{11025, 5012, 10}, Case{8000, 3500, 15}, Case{48000, 22000, 10}}) {
        auto w = Open(c.rate);
        // The expected maximum is the smaller of the table value and half the sample rate: at
        // 11025 Hz that is 5012 against 5512, so 5012.
        EXPECT_EQ(w->MaxFreqSpin->value(), std::min(c.maxFreq, c.rate / 2)) << c.rate;
        EXPECT_EQ(w->MaxTimeSpin->value(), c.timeView) << c.rate;
        // The total is the maximum minus the minimum, so at creation it equals the maximum because
        // the minimum starts at 0.
        EXPECT_EQ(w->TotTimeSpin->value(), c.timeView) << c.rate;
    }
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "Impedance");
    EXPECT_EQ(w->FFTBox->currentText(), "4096");
    EXPECT_EQ(w->ImpedWinType->currentText(), "H-R B-H");
    EXPECT_EQ(w->CalibResistor->text(), "8.5");
    EXPECT_EQ(w->CalibStatus->text(), "Status: UNCALIBRATED");
    EXPECT_FALSE(w->ComputeTSButton->isEnabled());
    EXPECT_EQ(w->Edit23->text(), "20");
    EXPECT_EQ(w->Label56->text(), "");  // no file loaded yet
    // These captions are found by searching the widget tree for their text, so the check does not
    // depend on which label holds them.
    const auto labels = w->findChildren<QLabel*>();
    for (const char* caption : {"Impedance Plot Options:", "Partitive Resistor (R1)", "Min. computation Freq."})
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == caption; }))
            << caption;
}

TEST_F(ImpedanceWindowTest, MinimumTimeAboveTheMaximumGivesWay) {
    auto w = Open();
    // The maximum is 10 at this rate. A minimum of 12 is pulled back to one below it, 9, which
    // leaves a total of 10 - 9 = 1.
    w->MinTimeSpin->setValue(12);
    EXPECT_EQ(w->MinTimeSpin->value(), 9);
    EXPECT_EQ(w->TotTimeSpin->value(), 1);
}

TEST_F(ImpedanceWindowTest, TheCloseBoxPostsOneCloseRequest) {
    // Declared before the window so that it is destroyed after it: the callback below holds a
    // reference to it.
    Recorder host;
    auto w = Open();
    w->OnCloseRequest = [&] { PostMessage(host.handle(), VQ_CLOSE_REQUEST, VQ_CLOSE_REQUEST, 14); };
    // Closing the window merely asks. It stays visible until the host acts on the request, which
    // the visibility check below relies on.
    w->close();
    // The request is posted, not sent, so it reaches the recorder when the event queue is emptied.
    // No event loop runs in the test, so this call does it.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(host.count, 1);
    EXPECT_EQ(host.w, VQ_CLOSE_REQUEST);
    EXPECT_EQ(host.l, 14);
}

TEST_F(ImpedanceWindowTest, ALoadedCurveKeepsItsSizeAndLeavingItClearsTheCalibration) {
    auto w = Open();
    const std::string file = (temp_ / "woofer.txt").string();
    // At 8192 points a bin is 48000 / 8192 = 5.859375 Hz wide, so 117.1875 Hz is bin 20. That is
    // the element read back below.
    std::ofstream(file) << "curve\n48000 Hz\n8192 points\nf z p re im\n117.1875 0 0 8.5 3\n";
    w->SetFileChooser([&](const FileRequest& r) { return r.Save ? std::string() : file; });
    QTest::mouseClick(w->LoadImped, Qt::LeftButton);
    EXPECT_EQ(w->Label56->text(), "woofer.txt");
    EXPECT_EQ(w->ImpedanceMode->checkedId(), 1);
    EXPECT_EQ(w->FFTBox->currentText(), "8192");
    EXPECT_EQ(w->CalibStatus->text(), " Status: UNKNOWN ");
    EXPECT_FALSE(w->CalibrateNow->isEnabled());
    EXPECT_EQ(w->Analysis.ImpedanceCurve[20].Re, 8.5);

    w->FFTBox->setCurrentIndex(4);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test has to emit
    // it for the window to react.
    emit w->FFTBox->activated(4);
    EXPECT_EQ(w->FFTBox->currentText(), "8192");  // snaps back to the loaded size

    // Leaving the loaded mode drops both the curve and the unknown calibration state that came
    // with it, and makes calibrating possible again.
    w->SetImpedanceMode(0);
    EXPECT_EQ(w->CalibStatus->text(), "Status: UNCALIBRATED");
    EXPECT_TRUE(w->CalibrateNow->isEnabled());
    w->SetImpedanceMode(1);  // nothing loaded any more: back to "Computed"
    EXPECT_EQ(w->ImpedanceMode->checkedId(), 0);
}

TEST_F(ImpedanceWindowTest, AHostileImpedanceFileIsRefusedAndNothingChanges) {
    auto w = Open();
    const std::string file = (temp_ / "bad.txt").string();
    std::ofstream(file) << "curve\n0 Hz\n4096\nf\n100 0 0 1 2\n";
    w->SetFileChooser([&](const FileRequest&) { return file; });
    QTest::mouseClick(w->LoadImped, Qt::LeftButton);
    // The refusal shows a single message, and the mode stays on the computed curve because the
    // switch to "Loaded" waits for a file that was read whole.
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"The file format is not recognized"});
    EXPECT_EQ(w->ImpedanceMode->checkedId(), 0);
    EXPECT_TRUE(w->isVisible() && w->isEnabled());
}

// "Load" switches to the impedance view before its dialog: the plot must show
// that view, cancelled or not, and not the picture of the view before.
TEST_F(ImpedanceWindowTest, LoadingAnImpedanceShowsTheImpedanceViewEvenWhenCancelled) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    // The window must start in another view, or the switch made by the button would prove nothing.
    ASSERT_EQ(w->ViewData->checkedId(), 0);
    w->SetFileChooser([](const FileRequest&) { return std::string(); });
    QTest::mouseClick(w->LoadImped, Qt::LeftButton);
    EXPECT_EQ(w->ViewData->checkedId(), 2);
    // QImage shares its pixels until one side is painted on, so this keeps the picture as it was
    // before the refresh. If the view had changed without a redraw, the refresh would now produce
    // a different one.
    const QImage shown = w->Picture();
    w->Refresh();
    EXPECT_EQ(shown, w->Picture());
}

TEST_F(ImpedanceWindowTest, TheImpedanceViewDrawsItsGridAndReadsOutUnderThePointer) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    w->SetViewData(2);
    // Bound before the axis maximum changes and read afterwards, so it has to refer to the
    // window's live picture. In a copy the lines would still sit where the 22 kHz axis put them,
    // with 1 kHz near pixel 262 instead of 266.
    const QImage& p = w->Picture();
    const PlotLayout l = LayoutFor(2);
    // Log axis 20 Hz .. 20 kHz over 470 pixels: grid lines at 50, 100, 200, 500 Hz and 1 kHz.
    w->MaxFreqSpin->setValue(20000);
    // A frequency f sits at 470 * log(f / 20) / log(1000): 1 kHz gives 266.2, so pixel 266. The
    // mask drops the alpha byte and leaves the colour.
    for (int x : {62, 109, 157, 219, 266}) EXPECT_EQ(p.pixel(l.Left + x, l.Top + 5) & 0xFFFFFF, 0x808080u) << x;
    // Pixel 80 is about 65 Hz, between two grid lines. It guards against a plot area that is grey
    // all over.
    EXPECT_NE(p.pixel(l.Left + 80, l.Top + 5) & 0xFFFFFF, 0x808080u);
    EXPECT_GE(w->RangeImp->value(), 50);  // autoscaled over the 55 Hz peak

    w->MouseMoveOnPlot(l.Left + 266);  // 997 Hz
    EXPECT_EQ(w->StatusPanels[0]->text(), "F (Hz): 997");
    EXPECT_TRUE(w->StatusPanels[1]->text().startsWith("Z (Ohm): "));
    EXPECT_TRUE(w->StatusPanels[3]->text().startsWith("L (mH): "));
    // On a screen scaled by 2 the pointer on the right half of that pixel
    // comes as x + 0.5: still 997 Hz, not the next pixel's 1012 Hz.
    for (const double within : {0.25, 0.5, 0.75}) {
        const QPointF at(l.Left + 266 + within, l.Top + 5);
        QMouseEvent move(QEvent::MouseMove, at, w->Image1->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(w->Image1, &move);
        EXPECT_EQ(w->StatusPanels[0]->text().toStdString(), "F (Hz): 997") << within;
    }
    w->MouseMoveOnPlot(l.Left - 10);  // 17 Hz, below the axis
    // Outside the axis every panel is emptied, so no reading of the last valid position is left
    // behind.
    for (QLabel* panel : w->StatusPanels) EXPECT_TRUE(panel->text().isEmpty());
}

// An ideal coil and capacitor in series with 8 ohms, as another program
// writes them (CRLF line ends, decimal commas, one line per bin of 11.7 Hz):
// the read-out gives their L and C wherever the pointer sits on a bin.
TEST_F(ImpedanceWindowTest, TheReadOutGivesTheReactanceOfTheBinItShows) {
    const double df = 48000.0 / 4096;
    struct Case { double henry, farad; const char* text; } cases[] = {{1e-3, 0, "L (mH): 1.00000"},
                                                                     {0, 100e-6, "C (mF): 0.10000"}};
    for (const Case& c : cases) {
        const std::string file = (temp_ / "reactance.txt").string();
        {
            // Binary mode keeps the written line ends as they are on every platform. The block
            // closes the file before the window opens it.
            std::ofstream out(file, std::ios::binary);
            out << "exported\r\n48000 Hz\r\n4096 points\r\nf |Z| ph re im\r\n";
            for (int k = 1; k <= 2048; ++k) {
                // A coil's reactance 2 pi f L is positive and a capacitor's -1 / (2 pi f C)
                // negative; the sign decides whether the read-out says L or C. The zero in the
                // other column selects which of the two is written.
                const double w = 2 * M_PI * k * df, x = c.henry > 0 ? w * c.henry : -1 / (w * c.farad);
                QString line = QString::number(k * df, 'f', 6) + " 0 0 8 " + QString::number(x, 'f', 9);
                // QString::number writes a point whatever the locale, so replacing it reliably
                // gives decimal commas.
                out << line.replace('.', ',').toStdString() << "\r\n";
            }
        }
        auto w = Open();
        w->SetFileChooser([&](const FileRequest&) { return file; });
        QTest::mouseClick(w->LoadImped, Qt::LeftButton);
        ASSERT_EQ(w->ImpedanceMode->checkedId(), 1) << c.text;
        w->MaxFreqSpin->setValue(20000);
        // The reactance belongs to the bin at 23.4 Hz, not to the pointer at 20.9 Hz. Dividing it
        // by the pointer's frequency would show 23.4 / 20.9 * 1 mH, about 1.12 mH, instead of
        // 1.00000.
        w->MouseMoveOnPlot(LayoutFor(2).Left + 3);  // 21 Hz on the log axis from 20 Hz: bin 2, 23.4 Hz
        EXPECT_EQ(w->StatusPanels[0]->text(), "F (Hz): 21");
        EXPECT_EQ(w->StatusPanels[3]->text().toStdString(), c.text);
        w->MouseMoveOnPlot(LayoutFor(2).Left + 266);  // 997 Hz: bin 85, 996.1 Hz
        EXPECT_EQ(w->StatusPanels[3]->text().toStdString(), c.text);
    }
}

// Curves from a program that writes 24 points per octave: most bins stay
// empty, and the crossings of the Q search must pass over them.
TEST_F(ImpedanceWindowTest, ThieleSmallFromCurvesOfAnotherProgramsSpacing) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});  // the computation needs data from the host first
    ImpedanceJig jig;
    // Captures the jig by reference, so the second call writes the curve with the added mass. The
    // stream closes on return, before the window reads the file.
    const auto write = [&](const char* name) {
        const std::string file = (temp_ / name).string();
        std::ofstream out(file);
        out << "exported\n48000 Hz\n65536 points\nf |Z| ph re im\n";
        // Near 55 Hz neighbouring points are about 1.6 Hz apart while the bins are 0.73 Hz wide,
        // so roughly every second bin is empty. At 1 kHz the gap grows to about 40 bins.
        for (double f = 10; f < 20000; f *= std::pow(2.0, 1.0 / 24)) {
            const std::complex<double> z = JigLoadImpedance(jig, f);
            out << f << ' ' << std::abs(z) << " 0 " << z.real() << ' ' << z.imag() << '\n';
        }
        return file;
    };
    Type(w->Edit1, "6", w->Button2);
    Type(w->Edit16, "200", w->Button3);
    Type(w->Edit22, "10", w->Button6);
    std::string file = write("free.txt");
    // The chooser returns the variable's value at the time of the click, so assigning it again
    // below is enough to make the same button load the second file.
    w->SetFileChooser([&](const FileRequest&) { return file; });
    QTest::mouseClick(w->LoadImped, Qt::LeftButton);
    QTest::mouseClick(w->SetCurve1, Qt::LeftButton);
    jig.AddedMassGrams = 10;
    file = write("mass.txt");
    QTest::mouseClick(w->LoadImped, Qt::LeftButton);
    QTest::mouseClick(w->SetCurve2, Qt::LeftButton);
    ASSERT_TRUE(w->ComputeTSButton->isEnabled());
    QTest::mouseClick(w->ComputeTSButton, Qt::LeftButton);

    // Points 1/24 octave (2.9 %) apart put the crossings up to one point off.
    const double qts = jig.Qms * jig.Qes / (jig.Qms + jig.Qes);
    EXPECT_NEAR(w->TS.Results.Fs / jig.Fs, 1, 0.015);
    EXPECT_NEAR(w->TS.Results.Qms / jig.Qms, 1, 0.06);
    EXPECT_NEAR(w->TS.Results.Qes / jig.Qes, 1, 0.06);
    EXPECT_NEAR(w->TS.Results.Qts / qts, 1, 0.06);
    // Checks the text on the page as well as the computed result; mid(6) skips the six characters
    // in front of the number.
    EXPECT_NEAR(w->StaticText3->text().mid(6).toDouble() / qts, 1, 0.06) << w->StaticText3->text().toStdString();
}

// Free air from an older file at 44.1 kHz, the added mass from one at 48 kHz:
// each curve keeps the frequencies of its own bins.
TEST_F(ImpedanceWindowTest, ThieleSmallFromCurvesOfTwoRates) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    ImpedanceJig jig;
    std::string file;
    const auto load = [&](const char* name, int rate) {
        file = (temp_ / name).string();
        {
            std::ofstream out(file);
            out << "old session\n" << rate << " Hz\n65536 points\nf |Z| ph re im\n";
            for (int k = 1; k <= 32768; ++k) {
                // A bin is 0.673 Hz wide at 44.1 kHz and 0.732 Hz at 48 kHz. Reading the first
                // curve with the second one's width would move its 55 Hz resonance to about 59.9
                // Hz.
                const double f = k * (rate / 65536.0);
                const std::complex<double> z = JigLoadImpedance(jig, f);
                out << f << " 0 0 " << z.real() << ' ' << z.imag() << '\n';
            }
        }
        QTest::mouseClick(w->LoadImped, Qt::LeftButton);
    };
    w->SetFileChooser([&](const FileRequest&) { return file; });
    Type(w->Edit1, "6", w->Button2);
    Type(w->Edit16, "200", w->Button3);
    Type(w->Edit22, "20", w->Button6);
    load("free.txt", 44100);
    QTest::mouseClick(w->SetCurve1, Qt::LeftButton);
    jig.AddedMassGrams = 20;
    load("mass.txt", 48000);
    QTest::mouseClick(w->SetCurve2, Qt::LeftButton);
    EXPECT_EQ(w->TSComputMode->checkedId(), 0);
    // The resonance is found on a bin, so each tolerance is one bin width of that curve's own
    // rate.
    EXPECT_NEAR(w->TS.Curve1.Fs, jig.Fs, 44100 / 65536.0);
    // The added 20 g equal the moving mass. Doubling the mass divides the resonance by the square
    // root of 2, from 55 Hz to about 38.9 Hz.
    EXPECT_NEAR(w->TS.Curve2.Fs, jig.Fs / std::sqrt(2), 48000 / 65536.0);
    ASSERT_TRUE(w->ComputeTSButton->isEnabled());
    QTest::mouseClick(w->ComputeTSButton, Qt::LeftButton);
    EXPECT_NEAR(w->TS.Results.Fs / jig.Fs, 1, 0.015);
    EXPECT_NEAR(w->TS.Results.Mms / jig.MmsGrams, 1, 0.04);
    EXPECT_NEAR(w->TS.Results.Qts / (jig.Qms * jig.Qes / (jig.Qms + jig.Qes)), 1, 0.03);

    // Plotted over the 48 kHz curve, the 44.1 kHz curve peaks at its own 55 Hz.
    w->PageControl1->setCurrentIndex(1);
    // Ticking the box also brings up the impedance view, which the next line requires.
    QTest::mouseClick(w->Plotcurve1Check, Qt::LeftButton);
    ASSERT_EQ(w->ViewData->checkedId(), 2);
    w->MaxFreqSpin->setValue(1000);  // below the coil's rise, the resonance is the highest point
    const QImage& p = w->Picture();
    const PlotLayout l = LayoutFor(2);
    int peakX = -1;
    // Scans row by row from the top, so the first yellow pixel found lies on the curve's highest
    // point.
    for (int y = l.Top; y < l.Bottom && peakX < 0; ++y)
        for (int x = l.Left; x < l.Right && peakX < 0; ++x)
            if ((p.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u) peakX = x;  // curve 1 is yellow
    // Drawn with the 48 kHz bin width, the peak would lie about ten pixels further right, well
    // outside the tolerance of one.
    const int expected =
        l.Left + FreqToX(true, l.Right - l.Left, w->MinFreqSpin->value(), w->MaxFreqSpin->value(), jig.Fs);
    EXPECT_NEAR(peakX, expected, 1);
}

// Configuration 2 only swaps numerator and denominator: the power view still
// draws input 1 as the left channel, so its picture must not change.
TEST_F(ImpedanceWindowTest, ThePowerViewNamesTheInputsInBothConfigurations) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    w->SetViewData(1);
    // A deep copy, so the redraw after the configuration change cannot touch the reference
    // picture.
    const QImage first = w->Picture().copy();
    const auto count = [](const QImage& p, QRgb colour) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += (p.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    };
    // Two blank pictures would also be equal, so both curves must be visibly there before the
    // comparison means anything.
    ASSERT_GT(count(first, 0x00FF00u), 200);  // the lime curve of input 1
    ASSERT_GT(count(first, 0xFF0000u), 200);  // the red one of input 2
    w->SetConfMode(1);
    EXPECT_TRUE(w->Picture() == first);
}

TEST_F(ImpedanceWindowTest, ABitmapThatCannotBeWrittenIsReported) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    // Messages collect over the whole test, so the list is emptied to leave just the one from the
    // failed save.
    testing_hooks::ClearShownMessages();
    const std::string file = "/nonexistent-folder/plot.bmp";
    w->SetFileChooser([&file](const FileRequest&) { return file; });
    QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"Cannot write file " + file});
}

TEST_F(ImpedanceWindowTest, CalibrationNeedsAResistanceAboveZero) {
    auto w = Open();
    Measure(*w, ResistorJig(8.5));
    // Zero is refused because the resistance scales every calibrated value. The field then shows
    // the number that marks an unset value.
    Type(w->CalibResistor, "0", w->GetCalibRes);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"Please enter a valid value [0]"});
    EXPECT_EQ(w->CalibResistor->text(), "-9999999999");
    testing_hooks::ClearShownMessages();
    // The rejected entry left no usable resistance, so calibrating must stop with a message that
    // names the field and leave the status alone.
    QTest::mouseClick(w->CalibrateNow, Qt::LeftButton);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"Please enter a valid value\rField: Calibration Resistor"});
    EXPECT_EQ(w->CalibStatus->text(), "Status: UNCALIBRATED");

    Type(w->CalibResistor, "8,5", w->GetCalibRes);
    EXPECT_EQ(w->CalibResistor->text(), "8.5");
    QTest::mouseClick(w->CalibrateNow, Qt::LeftButton);
    EXPECT_EQ(w->CalibStatus->text(), "Status: CALIBRATED");
    EXPECT_EQ(w->ViewData->checkedId(), 2);
    const double df = 48000.0 / 4096;
    // The jig still carries the resistor it was calibrated on, so the curve must give that
    // resistance almost exactly in every checked bin. Bins 2, 85 and 1700 are about 23 Hz, 996 Hz
    // and 19.9 kHz, near both ends and in the middle.
    for (int k : {2, 85, 1700}) EXPECT_NEAR(BinMagnitude(w->Analysis.ImpedanceCurve[k]), 8.5, 1e-9) << k * df;
}

// A calibration measured at 48 kHz and saved after the host went to 44.1 kHz
// names 48 kHz, so it cannot be loaded later as one of 44.1 kHz.
TEST_F(ImpedanceWindowTest, ASavedCalibrationNamesTheRateItWasMeasuredAt) {
    auto w = Open();
    Measure(*w, ResistorJig(8.5));
    QTest::mouseClick(w->CalibrateNow, Qt::LeftButton);
    ASSERT_EQ(w->CalibStatus->text(), "Status: CALIBRATED");
    // The rate changes between measuring and saving. The file must keep the rate of the
    // measurement, because each stored point belongs to a bin whose frequency depends on it.
    w->HostParametersChanged(44100, 20, 1, {});
    const std::string file = (temp_ / "probe.cal").string();
    w->SetFileChooser([&](const FileRequest&) { return file; });
    QTest::mouseClick(w->SaveCalib, Qt::LeftButton);
    const std::string bytes = ReadFileBytes(file);
    // Asserted before the bytes are indexed, so a failed save ends the test here instead of
    // reading past the end of the string.
    ASSERT_EQ(bytes.size(), CalFileBytes);
    const auto byte = [&](int i) {
        // The cast to unsigned char comes first because 0x80 and 0xBB, the low bytes of 48000, are
        // negative as signed characters and would fill the upper bits with ones. Byte i is then
        // moved to its place, low byte first.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    };
    EXPECT_EQ(byte(0) | byte(1) | byte(2) | byte(3), 48000u);
    testing_hooks::ClearShownMessages();
    // Loads the file just saved while the window runs at 44.1 kHz, which must be refused with the
    // window's own rate in the message.
    QTest::mouseClick(w->LoadCalib, Qt::LeftButton);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"Calibration file sample rate must be 44100 Hz!"});
}

// Under a decimal comma the window shows commas and takes either separator.
TEST_F(ImpedanceWindowTest, NumbersFollowTheUsersDecimalSeparator) {
    // Made before the window, because the window formats its default values while it is being
    // built.
    CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no decimal-comma locale could be made";
    auto w = Open();
    EXPECT_EQ(w->CalibResistor->text().toStdString(), "8,5");
    EXPECT_EQ(w->ResultEdits[20]->text().toStdString(), "20,0");  // air temperature
    EXPECT_EQ(w->ResultEdits[21]->text().toStdString(), "342,2");  // speed of sound
    // Each row types a value and gives the text expected after its button is clicked. The area
    // field takes 0 without a message and raises it to the smallest area, 0.0001.
    const struct {
        QLineEdit* edit;
        QPushButton* set;
        const char* typed;
        const char* shown;
    } typed[] = {{w->CalibResistor, w->GetCalibRes, "6.8", "6,8"},
                 {w->CalibResistor, w->GetCalibRes, "8,5", "8,5"},
                 {w->Edit1, w->Button2, "6.25", "6,25"},
                 {w->Edit22, w->Button6, "12,5", "12,5"},
                 {w->Edit16, w->Button3, "0", "0,0001"}};
    for (const auto& t : typed) {
        Type(t.edit, t.typed, t.set);
        EXPECT_EQ(t.edit->text().toStdString(), t.shown) << t.typed;
    }
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(w->Calibration.Resistor, 8.5L);
    EXPECT_EQ(w->TS.Inputs.Re, 6.25L);
    // A circle with an area of 0.0001 has the diameter sqrt(4 * 0.0001 / pi) = 0.0113, shown with
    // two decimals.
    EXPECT_EQ(w->Edit19->text().toStdString(), "0,01");  // the diameter of the smallest area
    EXPECT_EQ(w->ResultEdits[17]->text().toStdString(), "6,2500");
    Type(w->Edit18, "1.5x", w->Button7);
    // The message quotes the entry with the user's separator, although a point was typed.
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"Please enter a valid value [1,5x]"});

    Measure(*w, ImpedanceJig{});
    w->SetViewData(2);
    w->MouseMoveOnPlot(LayoutFor(2).Left + 266);
    // The patterns are anchored at both ends, so they check the comma and the number of decimals
    // without depending on the measured value: four for the impedance, one for the phase, five for
    // the inductance.
    EXPECT_TRUE(QRegularExpression("^Z \\(Ohm\\): \\d+,\\d{4}$").match(w->StatusPanels[1]->text()).hasMatch())
        << w->StatusPanels[1]->text().toStdString();
    EXPECT_TRUE(QRegularExpression("^Ph\\(Deg\\): -?\\d+,\\d$").match(w->StatusPanels[2]->text()).hasMatch())
        << w->StatusPanels[2]->text().toStdString();
    EXPECT_TRUE(QRegularExpression("^L \\(mH\\): \\d+,\\d{5}$").match(w->StatusPanels[3]->text()).hasMatch())
        << w->StatusPanels[3]->text().toStdString();
    EXPECT_EQ(ProbeCheckText(1, 2, 0), "0,50 OK (<1)");  // the probe check drawn on the time view
}

TEST_F(ImpedanceWindowTest, AHiddenWindowTakesNoData) {
    auto w = Open();
    w->hide();  // as the host's message boxes leave it
    Measure(*w, ImpedanceJig{});
    // The banks were filled, but the window did not take the length over, so it has nothing to
    // compute from. The second measurement shows that being visible again is enough, with no other
    // reset.
    EXPECT_EQ(w->Analysis.DataLength, 0);
    w->show();
    Measure(*w, ImpedanceJig{});
    EXPECT_EQ(w->Analysis.DataLength, JigPoints);
    EXPECT_TRUE(w->Analysis.ImpedanceComputed);
}

TEST_F(ImpedanceWindowTest, ConfigurationInfoShowsTheWiringUntilPressedAgain) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_TRUE(w->ConfigInfoShown);
    // Compares what the widget displays, not the window's plot. The plot is kept apart and comes
    // back with the second press.
    EXPECT_EQ(w->Image1->Shown(), ConfigurationsPicture());
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_FALSE(w->ConfigInfoShown);
    EXPECT_EQ(w->Image1->Shown(), w->Picture());
}

TEST_F(ImpedanceWindowTest, NoDataShowsTheHint) {
    auto w = Open();
    // Nothing was measured: the banks are zero from SetUp and no length was handed over, so the
    // refresh has to take the branch without data.
    w->Refresh();
    const QImage& p = w->Picture();
    EXPECT_EQ(p.pixel(5, 5) & 0xFFFFFF, 0u);
    bool white = false;
    // Looks for any white pixel around the middle instead of an exact one, since the shape of the
    // letters depends on the font of the machine.
    for (int x = 200; x < 340 && !white; ++x)
        for (int y = 120; y < 170 && !white; ++y) white = (p.pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu;
    EXPECT_TRUE(white);  // " No Data " and " Press F5 "
}

TEST_F(ImpedanceWindowTest, AConfigurationSetsTheControlsAndGetReReadsAtItsFrequency) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    const std::string file = (temp_ / "conf.ini").string();
    std::ofstream(file) << "[Impedance]\nFFTBox=4\nRangeImp=30\n[Global]\nViewData=2\nConfMode=1\nSmooth=0\n"
                           "[TSinput]\nFreqGetRe=2\nSd=200\n";
    std::string offeredName;
    // Also records the name the window proposes, to check that each kind of file is offered under
    // its own default.
    w->SetFileChooser([&](const FileRequest& r) {
        offeredName = r.DefaultName;
        return file;
    });
    QTest::mouseClick(w->LoadConf, Qt::LeftButton);
    EXPECT_EQ(offeredName, "ImpedConfig");
    EXPECT_EQ(w->FFTBox->currentText(), "65536");
    EXPECT_EQ(w->ViewData->checkedId(), 2);
    EXPECT_EQ(w->ConfMode->checkedId(), 1);
    EXPECT_EQ(w->Edit23->text(), "2");
    // Configuration 2 divides R1's channel by the load's: R1^2 / Z.
    const double df = 48000.0 / 65536;
    // Bin 1365 is close to 1 kHz. R1 is 1000 ohms, so the reciprocal ratio times R1 gives 1000 *
    // 1000 / |Z|.
    EXPECT_NEAR(BinMagnitude(w->Analysis.ImpedanceCurve[1365]), 1e6 / std::abs(JigLoadImpedance({}, 1365 * df)), 1);

    // The resistance is read off the displayed curve, so the window goes back to the configuration
    // in which that curve is the load and not its reciprocal.
    w->SetConfMode(0);
    testing_hooks::ClearShownMessages();
    QTest::mouseClick(w->GetRe, Qt::LeftButton);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"WARNING: Uncalibrated Impedance!\r"});
    // The configuration file set the reading frequency to 2 Hz, far below the resonance at 55 Hz,
    // where the impedance is nearly the coil's 6 ohms. The 65536 points make that possible: at
    // 4096 points the first bin is already at 11.7 Hz.
    EXPECT_NEAR(w->Edit1->text().toDouble() / 6, 1, 0.02);
    EXPECT_FALSE(w->ComputeTSButton->isEnabled());  // no curves stored
}

TEST_F(ImpedanceWindowTest, AnUnsetCurveIsSetAgainOnlyByItsButton) {
    auto w = Open();
    Measure(*w, ImpedanceJig{});
    w->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(w->SetCurve1, Qt::LeftButton);
    ASSERT_TRUE(w->Setcurve1Check->isChecked());
    QTest::mouseClick(w->Setcurve1Check, Qt::LeftButton);
    EXPECT_FALSE(w->TS.Curve1.Set);
    // Ticking the box by hand must not bring the curve back: the tick jumps off again. The box
    // reports and clears the state, while the button is what stores a curve.
    QTest::mouseClick(w->Setcurve1Check, Qt::LeftButton);
    EXPECT_FALSE(w->Setcurve1Check->isChecked());
    EXPECT_FALSE(w->TS.Curve1.Set);
    // The size of the default 4096 point analysis shows that unsetting changes a flag and does not
    // discard the data.
    EXPECT_EQ(w->TS.Curve1.Size, 4096);  // the stored curve stays
    QTest::mouseClick(w->SetCurve1, Qt::LeftButton);
    EXPECT_TRUE(w->Setcurve1Check->isChecked());
}

TEST_F(ImpedanceWindowTest, ThieleSmallByAddedMassThroughThePages) {
    auto w = Open();
    // At 4096 points bins are 11.7 Hz apart, too coarse for the 2 % wanted at 55 Hz, which is 1.1
    // Hz. Index 4 selects 65536 points, with bins of 0.73 Hz.
    w->FFTBox->setCurrentIndex(4);
    emit w->FFTBox->activated(4);
    ImpedanceJig jig;
    Measure(*w, jig);
    QTest::mouseClick(w->SetCurve1, Qt::LeftButton);
    jig.AddedMassGrams = 20;
    Measure(*w, jig);
    // Curve 1 must be the free one and curve 2 the loaded one. The method is chosen from how the
    // resonance moved between them.
    QTest::mouseClick(w->SetCurve2, Qt::LeftButton);
    EXPECT_EQ(w->TSComputMode->checkedId(), 0);  // the mass lowered the resonance

    Type(w->Edit1, "6", w->Button2);
    Type(w->Edit16, "0", w->Button3);
    EXPECT_EQ(w->TS.Inputs.Sd, 0.0001L);
    EXPECT_EQ(w->Edit19->text(), "0.01");
    Type(w->Edit16, "200", w->Button3);
    // Both curves, the resistance and the area are set by now; the button stays off until the last
    // input, the mass, is there.
    EXPECT_FALSE(w->ComputeTSButton->isEnabled());  // no mass yet
    Type(w->Edit22, "20,0", w->Button6);
    EXPECT_TRUE(w->ComputeTSButton->isEnabled());

    QTest::mouseClick(w->ComputeTSButton, Qt::LeftButton);
    EXPECT_EQ(w->PageControl1->currentIndex(), 2);
    EXPECT_TRUE(w->Button5->isEnabled());
    EXPECT_NEAR(w->ResultEdits[2]->text().toDouble(), 55, 55 * 0.02);  // Fs
    // The moving mass follows from the shift: added mass / ((f1 / f2)^2 - 1). With f1 / f2 equal
    // to the square root of 2 that is 20 / (2 - 1) = 20 g.
    EXPECT_NEAR(w->ResultEdits[11]->text().toDouble(), 20, 20 * 0.02);  // Mms
    // The button was enabled by the computation, so the copy window opens with finished results to
    // list.
    QTest::mouseClick(w->Button5, Qt::LeftButton);
    EXPECT_TRUE(w->CopyWindow->isVisible());
    EXPECT_TRUE(w->CopyWindow->Memo1->toPlainText().contains("Resonant frequency (Hz) Fs: "));
}

}  // namespace
}  // namespace velquor::test
