// The filter-banks window driven as a user would: the choices it shows, the
// coefficient list and plot, the ripple text, and one undo cycle through the
// exchange banks.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/Colors.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/filterbanks/BrennicForm.h"
#include "plugins/filterbanks/FilterResponsePlot.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

// The plug-in frame's hook; the window is tested without the frame.
void velquor::plugin::ParametersStored() {}

namespace velquor::brennic {
namespace {

using plugin::Params;
using plugin::TimeBank;

constexpr int N = 4095;

// Elements 0..N of both banks (a copy of the whole banks would not fit on the stack).
using Banks = std::vector<std::vector<Extended>>;
Banks Held() {
    Banks banks;
    for (const auto& bank : TimeBank) banks.emplace_back(bank.begin(), bank.begin() + N + 1);
    return banks;
}

class BrennicFormTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        test::TestApp();
        Params = {};
        Params.SampleRate = 48000;
        for (int c = 0; c < 2; ++c) {
            TimeBank[c].fill(0);
            for (int i = 3; i <= N; ++i) TimeBank[c][i] = std::exp(-i / 200.0L) * std::sin(0.3L * i + c);
        }
        form = std::make_unique<TForm1>();
    }
    std::string Text(QLabel* label) const { return label->text().toStdString(); }
    QStringList MemoLines() const { return form->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }

    std::unique_ptr<TForm1> form;
};

struct WindowCase {
    const char* name;
    std::function<void(TForm1&)> act;
    const char* passBand;
    const char* orderNotice;
    int order;
    Extended low, high;
};

TEST_F(BrennicFormTest, ChoicesOfTheWindow) {
    const auto bank = [](int bankItem, int band) {
        return [=](TForm1& f) {
            f.FiltBanksSel->Item(bankItem)->click();
            (bankItem == 0 ? f.OctaveSel : f.TerOctaveSel)->Item(band)->click();
        };
    };
    const auto bandPass = [](int order, int low, int high) {
        return [=](TForm1& f) {
            f.FiltTypeSel->Item(2)->click();
            f.FiltOrderSel->setValue(order);
            f.LowFreqSel->setValue(low);
            f.HighFreqSel->setValue(high);
        };
    };
    const WindowCase cases[] = {
        {"octave 31.5 as 32 Hz", bank(0, 0), "Pass Band: 23 - 45 Hz", "", 6, 32 / OctaveEdgeFactor,
         32 * OctaveEdgeFactor},
        {"third octave 1000", bank(1, 16), "Pass Band: 891 - 1122 Hz", "", 6, 1000 / ThirdOctaveEdgeFactor,
         1000 * ThirdOctaveEdgeFactor},
        {"odd band-pass raised", bandPass(5, 1000, 2000), "Pass Band: 1000 - 2000 Hz", "Order -> 6", 6, 1000, 2000},
        {"15 becomes 14", bandPass(15, 1000, 2000), "Pass Band: 1000 - 2000 Hz", "Order -> 14", 14, 1000, 2000},
        {"16 kept", bandPass(16, 1000, 2000), "Pass Band: 1000 - 2000 Hz", "", 16, 1000, 2000},
        {"f1 above f2", bandPass(6, 3000, 2000), "Pass Band: 3000 - 3001 Hz", "", 6, 3000, 3001},
        {"low-pass", [](TForm1& f) { f.FiltTypeSel->Item(0)->click(); }, "Low-cut Frequency: 2000 Hz", "", 6, 0,
         2000},
        {"high-pass up to Nyquist", [](TForm1& f) { f.FiltTypeSel->Item(1)->click(); },
         "High-cut Frequency: 1000 Hz", "", 6, 1000, 24000},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 fresh;
        fresh.show();
        c.act(fresh);
        EXPECT_EQ(fresh.Label14->text().toStdString(), c.passBand);
        EXPECT_EQ(fresh.Label16->text().toStdString(), c.orderNotice);
        EXPECT_EQ(fresh.Design().FilterOrder, c.order);
        EXPECT_EQ(fresh.Label13->text().toStdString(), "Order: " + std::to_string(c.order));
        EXPECT_NEAR(double(fresh.Design().GetLowCut()), double(c.low), 1e-9);
        EXPECT_NEAR(double(fresh.Design().GetHighCut()), double(c.high), 1e-9);
        const int lines = fresh.Memo1->toPlainText().split('\n', Qt::SkipEmptyParts).size();
        EXPECT_EQ(lines, c.order + 1);
    }
}

TEST_F(BrennicFormTest, LowPassZeroesTheLowerSpinAndTheListHasBZeroOne) {
    form->show();
    form->FiltTypeSel->Item(0)->click();
    EXPECT_EQ(form->LowFreqSel->value(), 0);
    EXPECT_EQ(Text(form->Label11), "Filter Type: Low-Pass");
    EXPECT_EQ(Text(form->Label12), "Prototype: BUTTERWORTH");
    EXPECT_EQ(Text(form->Label10), "48000");
    form->ProtoTypeSel->Item(1)->click();
    EXPECT_EQ(Text(form->Label12), "Prototype: CHEBYSHEV");
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith("a[0]:=")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(";   b[0]:=1;")) << lines[0].toStdString();
    EXPECT_TRUE(lines[6].startsWith("a[6]:=")) << lines[6].toStdString();
}

TEST_F(BrennicFormTest, CoefficientsAreListedWithTheUsersDecimalSeparator) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no decimal-comma locale could be made";
    form->show();
    form->FiltTypeSel->Item(0)->click();
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 7);
    const QRegularExpression number("^-?\\d+(,\\d+)?(E-?\\d+)?$");
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = QRegularExpression("^a\\[\\d\\]:=(.*);   b\\[\\d\\]:=(.*);$").match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        for (int i : {1, 2}) EXPECT_TRUE(number.match(m.captured(i)).hasMatch()) << line.toStdString();
    }
    EXPECT_TRUE(lines[1].contains(',')) << lines[1].toStdString();  // a[1] of a low-pass has decimals
    form->RippleSel->setText("2.5");  // a point is still taken
    EXPECT_EQ(form->Design().FilterRipple(), 2.5L);
}

TEST_F(BrennicFormTest, RippleIsClampedAndATextThatIsNoNumberKeepsTheLastDesign) {
    form->show();
    form->ProtoTypeSel->Item(1)->click();
    form->RippleSel->setText("0");
    EXPECT_EQ(form->Design().FilterRipple(), MinRippleDB);
    form->RippleSel->setText("50");
    EXPECT_EQ(form->Design().FilterRipple(), MaxRippleDB);
    const QString list = form->Memo1->toPlainText();
    form->RippleSel->setText("5x");
    EXPECT_EQ(test::ShownMessageTexts(), std::vector<std::string>{"'5x' is not a valid floating point value"});
    EXPECT_TRUE(form->isVisible());  // back after its message
    form->FiltOrderSel->setValue(8);   // no further message, design kept whole
    form->hide();
    form->show();
    EXPECT_EQ(test::ShownMessageTexts().size(), 1u);
    EXPECT_EQ(form->Design().FilterOrder, 6);
    EXPECT_EQ(form->Memo1->toPlainText(), list);
    form->RippleSel->setText("2,5");  // either separator
    EXPECT_EQ(form->Design().FilterRipple(), 2.5L);
    EXPECT_EQ(form->Design().FilterOrder, 8);
}

TEST_F(BrennicFormTest, ANewSampleRateIsDesignedForEvenWhileTheRippleTextIsNoNumber) {
    form->show();
    form->ProtoTypeSel->Item(1)->click();
    form->RippleSel->setText("2");
    form->RippleSel->setText("x");
    const QString list48k = form->Memo1->toPlainText();
    Params.SampleRate = 96000;
    form->FilterChange();  // the refresh after new host parameters
    EXPECT_EQ(form->Design().FilterSampleRate(), 96000);
    EXPECT_EQ(form->Design().FilterRipple(), 2);
    EXPECT_EQ(Text(form->Label10), "96000");
    EXPECT_NE(form->Memo1->toPlainText(), list48k);
    // What reaches the host's data is the filter of the new rate: the same as a valid ripple gives.
    form->CheckBox1->setChecked(true);
    form->ActionNow(N);
    const Banks filtered = Held();
    SetUp();
    Params.SampleRate = 96000;
    form->show();
    form->ProtoTypeSel->Item(1)->click();
    form->RippleSel->setText("2");
    form->CheckBox1->setChecked(true);
    form->ActionNow(N);
    EXPECT_EQ(Held(), filtered);
}

TEST_F(BrennicFormTest, WithoutASampleRateOnlyTheLabelsAreSet) {
    Params.SampleRate = 0;
    form->show();
    EXPECT_EQ(Text(form->Label10), "0");
    // Both edges clamp to 1..0 Hz, that is to 1 Hz, and the band is made 1 Hz wide.
    EXPECT_EQ(Text(form->Label14), "Pass Band: 1 - 2 Hz");
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->PlotPicture(), FilterPlotBackground());
    Params.SampleRate = 44100;
    form->FilterChange();  // the refresh after new host parameters
    EXPECT_EQ(MemoLines().size(), 7);
    EXPECT_NE(form->PlotPicture(), FilterPlotBackground());
}

TEST_F(BrennicFormTest, PlotPeaksInsideThePassBand) {
    form->show();
    form->FiltBanksSel->Item(1)->click();  // third octave at 1000 Hz
    const QImage& plot = form->PlotPicture();
    const QRgb lime = BgrColor(Colour::Lime).rgb();
    const int top = LevelToPlotY(0);
    std::vector<int> peakColumns;
    for (int x = 0; x < plot.width(); ++x)
        if (plot.pixel(x, top) == lime) peakColumns.push_back(x);
    ASSERT_FALSE(peakColumns.empty());
    EXPECT_GE(peakColumns.front(), FrequencyToPlotX(800));
    EXPECT_LE(peakColumns.back(), FrequencyToPlotX(1250));
    // Far below the band the curve lies on the -50 dB floor.
    EXPECT_EQ(plot.pixel(FrequencyToPlotX(100), LevelToPlotY(-50)), lime);
}

TEST_F(BrennicFormTest, UndoCycleThroughTheBanksAndItsInstructions) {
    const Banks original = Held();
    form->ActionNow(N);  // hidden: the banks go back untouched, nothing recorded
    EXPECT_EQ(form->FilterState(), "");
    EXPECT_EQ(form->Undo().UnfilteredSum(), 0u);

    form->show();
    EXPECT_TRUE(form->Label1->isVisible());
    EXPECT_EQ(Text(form->Label1), CheckToFilterText);
    form->ActionNow(N);
    EXPECT_EQ(form->FilterState(), "TFFF");
    EXPECT_EQ(Held(), original);

    form->FiltBanksSel->Item(1)->click();
    form->CheckBox1->setChecked(true);
    form->ActionNow(N);
    EXPECT_NE(Held()[0], original[0]);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i <= form->Design().FilterOrder + 2; ++i) EXPECT_EQ(TimeBank[c][i], 0) << c << " " << i;
    const Banks filtered = Held();

    form->ActionNow(N);  // the host sends the filtered data back: never filtered twice
    EXPECT_EQ(form->FilterState(), "FFFT");
    EXPECT_EQ(Text(form->Label1), UncheckToUndoText);
    EXPECT_EQ(Held(), filtered);

    form->CheckBox1->setChecked(false);
    form->ActionNow(N);
    EXPECT_EQ(Held(), original);
}

// A band whose upper edge is typed above the Nyquist frequency ends there: it
// is then the first-order bilinear high-pass from its lower edge, with unit
// gain at Nyquist, also when the band is one hertz wide.
TEST_F(BrennicFormTest, BandUpToNyquistFiltersAsTheHighPassFromItsLowerEdge) {
    form->show();
    form->FiltTypeSel->Item(2)->click();
    form->FiltOrderSel->setValue(2);
    form->LowFreqSel->setValue(23999);
    form->HighFreqSel->setValue(30000);
    EXPECT_EQ(Text(form->Label14), "Pass Band: 23999 - 24000 Hz");
    for (auto& bank : TimeBank) {
        bank.fill(0);
        bank[3] = 1;  // the first sample after the three discarded ones
    }
    form->CheckBox1->setChecked(true);
    form->ActionNow(N);
    // H(z) = c (1 - z^-1) / (1 - q z^-1), c = 1 / (1 + wc), q = (1 - wc) / (1 + wc), wc = tan(pi f1 / fs).
    const Extended wc = std::tan(3.14159265358979323846L * 23999 / 48000);
    const Extended c = 1 / (1 + wc), q = (1 - wc) / (1 + wc);
    Extended previous = 0;
    for (int n = 0; n <= 200; ++n) {
        const Extended expected = c * ((n == 0) - (n == 1)) + q * previous;
        previous = expected;
        ASSERT_NEAR(TimeBank[0][5 + n], expected, 1e-12) << n;
        ASSERT_EQ(TimeBank[1][5 + n], TimeBank[0][5 + n]) << n;
    }
}

TEST_F(BrennicFormTest, IllegalFilterIsRefusedWithItsMessage) {
    form->show();
    form->FiltTypeSel->Item(1)->click();
    form->LowFreqSel->setValue(30000);  // clamped to Nyquist: a high-pass from Nyquist
    form->CheckBox1->setChecked(true);
    const Banks original = Held();
    form->ActionNow(N);
    EXPECT_EQ(test::ShownMessageTexts(),
              std::vector<std::string>{"ILLEGAL FILTER: Low-Cut Frequency is greater than Nyquist Frequency (24000 Hz)"});
    EXPECT_EQ(Held(), original);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

}  // namespace
}  // namespace velquor::brennic
