/*
 * Tests the dialogs around the time and spectrum graphs: colours, image size, saving and printing,
 * the value table and the interval input. Most tests press the real buttons and then look at the
 * palettes, settings, files or messages that result. Dialogs that would wait for a user are
 * replaced by callbacks, and the host counts the redraws that a dialog asks for.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

#include "graphs/BMPDimensionForm.h"
#include "graphs/FormPrintBitmap.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphForms.h"
#include "graphs/PrintBitmapLayout.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeInterval.h"
#include "graphs/TimeValuesTable.h"
#include "graphs/TimeViewVal.h"
#include "platform/Colors.h"
#include "platform/Paths.h"
#include "tests/graphs/time/TimeWindowFixture.h"

namespace velquor::test {
namespace {

using GraphDialogsTest = TimeWindowTest;

TEST_F(GraphDialogsTest, RestoreDefaultThenCloseStoresTheDefaultsUnderAll24Keys) {
    // Both palettes start away from the defaults, so the stored values can only be right if the
    // restore button did its work.
    FreqGraphPalette = BlackWhiteGraphColorsFreq;
    TimeGraphPalette = BlackWhiteGraphColorsTime;
    TFreqColorsForm freq;
    TTimeColorsForm time;
    // The casts give both forms their common base type, which the initializer list needs.
    for (TGraphColorsForm* form : {static_cast<TGraphColorsForm*>(&freq), static_cast<TGraphColorsForm*>(&time)}) {
        form->show();
        // Button2 restores the defaults and Button1 closes the form.
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    }
    // A table row pairs a settings key with a pointer to the palette member it stores. Reading
    // with -1 as default makes a missing key fail, since no colour has that value.
    for (const auto& slot : FreqColourTable())
        EXPECT_EQ(Settings().ReadInteger("FOptions", slot.Key, -1), static_cast<int>(DefaultGraphColorsFreq.*slot.Field))
            << slot.Key;
    for (const auto& slot : TimeColourTable())
        EXPECT_EQ(Settings().ReadInteger("FOptions", slot.Key, -1), static_cast<int>(DefaultGraphColorsTime.*slot.Field))
            << slot.Key;
    // Each form redraws only its own kind of window, and once in spite of two clicks.
    EXPECT_EQ(host.timeRefreshes, 1);
    EXPECT_EQ(host.spectrumRefreshes, 1);
}

TEST_F(GraphDialogsTest, TheFrequencyDialogWritesItsKeysInItsOwnOrder) {
    OpenSettingsRegistry();  // a fresh store: the keys are added in the order written
    TFreqColorsForm form;
    form.show();
    // Leaving by reject() stores the colours as well.
    form.reject();
    const std::string ini = ReadFileBytes(ConfigFolder() / "Velquor.ini");
    std::vector<std::size_t> at;
    for (const char* key : {"UserGraphColorsFreqTitle=", "UserGraphColorsFreqData=", "UserGraphColorsFreqLabelsScale=",
                            "UserGraphColorsFreqGrid=", "UserGraphColorsFreqBackground=",
                            "UserGraphColorsFreqQCNoZone=", "UserGraphColorsFreqOctaveBarsColor1=",
                            "UserGraphColorsFreqOctaveBarsColor2="}) {
        at.push_back(ini.find(key));
        // npos is the largest size_t, so a missing last key would still count as sorted; each key
        // is therefore checked on its own.
        ASSERT_NE(at.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

TEST_F(GraphDialogsTest, BlackAndWhiteReachesTheWindowsOnlyWithApplyOrClose) {
    TTimeChild& w = Open(1);
    TTimeColorsForm form;
    form.show();
    // Button3 changes the global palette at once, but the open window is redrawn only through
    // Button4, which applies it.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    EXPECT_EQ(TimeGraphPalette.Background, 0xFFFFFFu);
    EXPECT_EQ(host.timeRefreshes, 0);
    EXPECT_EQ(Bgr(w.Picture(), 5, 5), 0x000000u) << "the window keeps its picture";
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    EXPECT_EQ(host.timeRefreshes, 1);
    form.reject();  // closed by its frame: the keys are stored, nothing redrawn
    EXPECT_EQ(host.timeRefreshes, 1);
    EXPECT_EQ(Settings().ReadInteger("FOptions", "UserGraphColorsTimeBackground", -1), 0xFFFFFF);
}

TEST_F(GraphDialogsTest, ASetClosedWithoutAChoiceGivesTheLastColour) {
    TTimeColorsForm form;
    // An empty optional means that the colour dialog was closed without a choice.
    std::vector<std::optional<std::uint32_t>> answers{0x123456u, std::nullopt};
    std::vector<std::uint32_t> offered;
    form.SetColourChooser([&](std::uint32_t o) {
        offered.push_back(o);
        const auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    form.show();
    // Button 2 sets DataL to the chosen colour. Button 9 then gets no choice, and Info still takes
    // 0x123456.
    QTest::mouseClick(form.SetButton(2), Qt::LeftButton);
    QTest::mouseClick(form.SetButton(9), Qt::LeftButton);
    EXPECT_EQ(TimeGraphPalette.DataL, 0x123456u);
    EXPECT_EQ(TimeGraphPalette.Info, 0x123456u);
    // The dialog is offered the last chosen colour, 0 at first, and not the slot's own.
    EXPECT_EQ(offered, (std::vector<std::uint32_t>{0, 0x123456u}));
    form.reject();
}

TEST_F(GraphDialogsTest, ImageOptionsPresetsAndCustomSize) {
    TBMPDimensionForm form;
    form.show();
    struct Case {
        int item;
        QSize size;
    };
    for (const Case c : {Case{0, {500, 250}}, Case{2, {2000, 1000}}, Case{1, {1000, 500}}}) {
        // The presets are clicked out of order, so each size must come from the item and not from
        // the previous state.
        form.Item(c.item)->click();
        EXPECT_EQ(QSize(form.ImageWidth, form.ImageHeight), c.size);
    }
    // QSpinBox::setValue limits the number at once, before the custom item is chosen.
    form.SpinEdit1->setValue(5000);  // limited to 4000
    form.SpinEdit2->setValue(1000);
    form.Item(3)->click();
    EXPECT_EQ(form.Label4->text(), "Image Size (Pixels): X=4000  Y=1000");
}

// A custom size typed below a limit (and "Ok" clicked at once) gives the
// limit, not the size the field held before.
TEST_F(GraphDialogsTest, ImageOptionsTypedSizeBelowTheLimitsGivesTheLimits) {
    TBMPDimensionForm form;
    form.show();
    form.Item(3)->click();
    struct Case {
        const char* x;
        const char* y;
        QSize size;
    };
    for (const Case c : {Case{"150", "0", {200, 100}}, Case{"", "99", {200, 100}}, Case{"3999", "1", {3999, 100}}}) {
        // Valid sizes are set first, so that falling back to the earlier value would show as 1234
        // or 567.
        form.SpinEdit1->setValue(1234);
        form.SpinEdit2->setValue(567);
        for (auto [spin, text] : {std::pair{form.SpinEdit1, c.x}, std::pair{form.SpinEdit2, c.y}}) {
            auto* edit = spin->findChild<QLineEdit*>();
            edit->selectAll();
            // Typing an empty string sends no keys, so the old text has to be deleted separately
            // for the empty case.
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
        }
        // Ok is clicked straight after typing: "150" must have become 200 and "0" must have become
        // 100 by then, while "3999" stays.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        EXPECT_EQ(QSize(form.ImageWidth, form.ImageHeight), c.size) << c.x << " x " << c.y;
    }
}

TEST_F(GraphDialogsTest, SaveAsBitmapWritesA24BitBmpOfTheChosenSize) {
    TTimeChild& w = Open(0);
    const QString base = QString::fromStdString((temp_ / "graph").string());
    // The chooser returns a name without an extension, and saving adds ".bmp".
    FormPrintBitmap().SetFileChooser([&] { return base; });
    std::vector<std::string> shown;
    // The hook runs in place of each modal dialog. It notes the title, makes the user's choices
    // and returns 1, the value of QDialog::Accepted. The size dialog has to come first, because
    // its result decides the image that the print dialog saves.
    SetGraphModalHook([&](QDialog& d) {
        shown.push_back(d.windowTitle().toStdString());
        if (auto* size = dynamic_cast<TBMPDimensionForm*>(&d)) {
            size->SpinEdit1->setValue(640);
            size->SpinEdit2->setValue(320);
            size->Item(3)->click();
        } else if (auto* print = dynamic_cast<TFormPrintBitmap*>(&d)) {
            EXPECT_FALSE(print->SpeedButton1->isEnabled()) << "no printing in save mode";
            EXPECT_FALSE(print->GroupBox1->isVisible());
            QTest::mouseClick(print->SpeedButton2, Qt::LeftButton);
        }
        return 1;
    });
    QTest::mouseClick(w.SpeedButton16, Qt::LeftButton);
    EXPECT_EQ(shown, (std::vector<std::string>{"Image Options", "Print"}));
    EXPECT_EQ(FormPrintBitmap().SavedFile(), base + ".bmp");
    // The file is read inside a lambda so that it is closed again before QImage opens it. A file
    // that cannot be opened gives an empty array, which the next check catches.
    const QByteArray bytes = [&] {
        QFile f(base + ".bmp");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A BMP starts with a 14-byte file header and a 40-byte info header. More than 54 bytes means
    // there is pixel data, and that offset 28, the low byte of the bit count, may be read.
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    const QImage back(base + ".bmp");
    EXPECT_EQ(back.size(), QSize(640, 320));
    EXPECT_FALSE(w.SetUserTimeRange->isChecked()) << "the view interval toggle is restored";
}

TEST_F(GraphDialogsTest, ExportIsRefusedDuringAMeasurement) {
    TTimeChild& w = Open(0);
    int dialogs = 0;
    // Counting in the hook proves that no dialog was asked for, and keeps the test from waiting if
    // one were.
    SetGraphModalHook([&](QDialog&) { return ++dialogs; });
    Recording = true;
    QTest::mouseClick(w.PrintTime, Qt::LeftButton);
    EXPECT_EQ(dialogs, 0);
}

TEST_F(GraphDialogsTest, PrintingToPdfGivesOnePageAndACancelledSetupNone) {
    TFormPrintBitmap form;
    form.SaveMode = false;
    form.Image = QImage(1000, 500, QImage::Format_RGB888);
    form.Image.fill(Qt::green);
    const QString pdf = QString::fromStdString((temp_ / "page.pdf").string());
    // PDF output lets the test print without a device and inspect the result as a file.
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(pdf);
    // False stands for a cancelled printer setup; it must end the job before the file is created.
    form.SetPrinterSetup([](QPrinter&) { return false; });
    form.show();
    EXPECT_FALSE(form.SpeedButton2->isEnabled()) << "no saving in print mode";
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(pdf));
    form.SetPrinterSetup([](QPrinter&) { return true; });
    form.CheckBox1->setChecked(true);
    form.Edit->setText("Room 4, position 2");
    form.CheckBox2->setChecked(true);
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    int pages = 0;
    // "/Type /Page" is 11 characters long and also begins "/Type /Pages", the node of the page
    // tree. Looking at the character after it leaves that node out of the count.
    for (qsizetype at = data.indexOf("/Type /Page"); at >= 0; at = data.indexOf("/Type /Page", at + 1))
        if (data.mid(at + 11, 1) != "s") ++pages;
    EXPECT_EQ(pages, 1);
    // overrideCursor() is null only when every override has been taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

TEST_F(GraphDialogsTest, ASaveOrPrintThatCannotBeWrittenIsReported) {
    TFormPrintBitmap form;
    form.Image = QImage(500, 250, QImage::Format_RGB888);
    // The folder is never created, so neither the bitmap nor the PDF can be opened for writing.
    const std::string missing = (temp_ / "missing").string();
    form.SaveMode = true;
    form.SetFileChooser([&] { return QString::fromStdString(missing + "/graph"); });
    form.SaveClick();
    // The file name is recorded only for a save that succeeded.
    EXPECT_TRUE(form.SavedFile().isEmpty());
    form.SaveMode = false;
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(QString::fromStdString(missing + "/page.pdf"));
    form.SetPrinterSetup([](QPrinter&) { return true; });
    form.PrintClick();
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "The file " + missing + "/graph.bmp cannot be written (No such file or directory).",
                              "The page cannot be printed."}));
    // The wait cursor must be taken back on the failing path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The title keeps its point size on paper: the form font of 11 screen pixels
// (1/96 inch each) is 8.25 pt, 17.2 pixels a line on a 150 dpi page, and the
// image starts 5 title lines down.
TEST_F(GraphDialogsTest, PrintedTitleAndImageTopFollowTheTitlePointSize) {
    TFormPrintBitmap form;
    form.Image = QImage(1000, 500, QImage::Format_RGB888);
    form.Image.fill(Qt::green);
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    form.Edit->setFont(font);
    form.Edit->setText("XXXX");
    form.CheckBox1->setChecked(true);
    QImage page(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
    // 150 dots per inch are 150 / 0.0254 = 5905.5 dots per metre, rounded to 5906.
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    page.fill(Qt::white);
    ASSERT_TRUE(form.PaintPage(page));
    // A point is 1/72 inch, so 8.25 pt comes to 17.19 pixels at 150 dpi.
    const double em = 8.25 * 150 / 72;
    auto rowHas = [&](int y, auto test) {
        for (int x = 0; x < page.width(); ++x)
            if (test(page.pixel(x, y))) return true;
        return false;
    };
    int imageTop = -1, inkTop = -1, inkBottom = -1;
    // The scan stops at the first green row, so the ink limits describe only what lies above the
    // image.
    for (int y = 0; y < page.height() && imageTop < 0; ++y) {
        // Green has to be tested first: qGray() of pure green is 255 * 16 / 32 = 127, which would
        // pass as dark ink below.
        if (rowHas(y, [](QRgb c) { return c == qRgb(0, 255, 0); })) imageTop = y;
        else if (rowHas(y, [](QRgb c) { return qGray(c) < 128; })) {
            if (inkTop < 0) inkTop = y;
            inkBottom = y;
        }
    }
    // Five lines must take between 5 and 7.5 em, about 86 to 129 pixels, which leaves room for the
    // font's line spacing.
    EXPECT_GE(imageTop, 5 * em) << "5 lines of an 8.25 pt font";
    EXPECT_LE(imageTop, 5 * 1.5 * em);
    ASSERT_GE(inkTop, 0) << "title printed";
    // The capital X of Liberation Sans is 0.73 em high.
    EXPECT_NEAR(inkBottom - inkTop + 1, 0.73 * em, 2);
    EXPECT_NEAR(inkTop, 3 * imageTop / 5 + (0.905 - 0.73) * em, 3) << "title line 3 lines down";
}

TEST(PrintBitmapLayout, PagePlacementAndStamp) {
    // The image takes 76% of the page width, 3648 of 4800, with 576 left on either side. The top
    // is 5 lines of 50, and the height keeps the 2:1 shape of the picture.
    EXPECT_EQ(PrintImageRect(4800, 50, {1000, 500}), QRect(576, 250, 3648, 1824));
    EXPECT_EQ(PrintCenterX(4800, 800), 2000);
    // Month and day come without leading zeros and the minutes with two digits.
    EXPECT_EQ(PrintTimeStampText(QDateTime(QDate(2026, 3, 7), QTime(9, 5))), "3/7/26  9:05");
    // Each side is limited on its own: 2000 drops to 1000 while the width stays, so the
    // proportions may change.
    EXPECT_EQ(LimitedImageSize({3000, 2000}), QSize(3000, 1000));
}

TEST_F(GraphDialogsTest, ValuesRangeRowsAndTimes) {
    // 8192 bytes of 16-bit mono: 4096 samples, scroll range 0..510.
    SetInput(4096);
    // The loop includes index 4096 because the table counts samples from 1 and its last row shows
    // that one.
    for (int i = 0; i <= 4096; ++i) ImpulseResponse1[static_cast<std::size_t>(i)] = i / 8192.0L;
    Extended scaleMax = 0;
    // scaleMax is passed by reference and may be corrected by the call. Position 510 is the end of
    // the scroll range.
    const TimeValuesTable last = ComputeTimeValues(1, CurrentTimeFormat(), scaleMax, 510);
    EXPECT_EQ(last.ScrollMax, 510);
    // A scroll step moves 8 samples: 510 * 8 + 1 = 4081, and 16 rows reach exactly 4096.
    EXPECT_EQ(last.Rows.front().Sample, 4081);
    EXPECT_EQ(last.Rows.back().Sample, 4096);
    // 4096 / 8192 is exactly 0.5, so the text has no rounding in it.
    EXPECT_EQ(last.Rows.back().Value1, "0.5000000000");
    EXPECT_EQ(scaleMax, 1) << "a ScaleMax of 0 becomes 1";
    std::uint8_t r, g, b;
    // With a scale of 1 the value 0.5 is also the colour position, so the row must carry the
    // colour computed here.
    TimeWavelengthToRGB(0.5L, r, g, b);
    EXPECT_EQ(std::tie(last.Rows.back().R, last.Rows.back().G, last.Rows.back().B), std::tie(r, g, b));
    TTimeViewVal& values = TimeViewVal();
    values.Tag = 1;
    values.ScaleMax = 1;
    values.show();
    // One sample at 48 kHz lasts 1000 / 48000 = 0.02083333 ms.
    EXPECT_EQ(values.StringGrid1()->item(1, 0)->text(), "0.02083333");
    EXPECT_EQ(values.windowTitle(), "Time Data Values (I.R., MONO)");
    EXPECT_EQ(values.ScrollBar1()->maximum(), 510);
    values.close();
}

TEST_F(GraphDialogsTest, ValuesScaleSpansTheMagnitudeOfANegativePeak) {
    // A response of inverted polarity: its largest value is negative.
    IrPeak1 = -0.9L;
    IrPeak2 = 0.45L;
    TTimeChild& w = Open(1);
    Click(w.SpeedButton14);  // View Values
    TTimeViewVal& values = TimeViewVal();
    ASSERT_TRUE(values.isVisible());
    EXPECT_EQ(values.TopLabel()->text().toStdString(), "\u00B1 0.9");
    EXPECT_EQ(values.MiddleLabel()->text().toStdString(), "\u00B1 0.45");
    // The form is reached through a function and not made by this test, so it is closed here and
    // does not stay open for others.
    values.close();
}

TEST_F(GraphDialogsTest, IntervalInput) {
    struct Case {
        const char *from, *to;
        Extended f, t;
    };
    // A negative start becomes 0. An end that is not after the start becomes start plus 1, so 10
    // to 4 turns into 10 to 11. A decimal comma is read like a point.
    for (const Case c : {Case{"-5", "3", 0, 3}, Case{"10", "4", 10, 11}, Case{"1,5", "2.5", 1.5L, 2.5L}}) {
        const auto i = ParseTimeInterval(c.from, c.to);
        ASSERT_TRUE(i) << c.from;
        EXPECT_EQ(i->FromMs, c.f);
        EXPECT_EQ(i->ToMs, c.t);
    }
    TTimeInputForm form;
    form.FromMs = 2;
    form.ToMs = 7;
    form.show();
    EXPECT_EQ(form.Edit1->text(), "2.00");
    // Text that is no number gives one message, and the form stays open with both old limits, so a
    // half-valid input changes nothing.
    form.Edit2->setText("abc");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.FromMs, 2);
    EXPECT_EQ(form.ToMs, 7);
}

}  // namespace
}  // namespace velquor::test
