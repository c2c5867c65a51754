// The custom-signal dialog and the measurement-setup dialog.
#include <climits>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "core/files/DataFileWriters.h"
#include "dialogs/CuSign.h"
#include "dialogs/MSetup.h"
#include "dialogs/SetupGeometry.h"
#include "platform/NumberFormat.h"
#include "tests/dialogs/DialogsFixture.h"

namespace velquor::test {
namespace {

class CuSignTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        MLSType = 22;
        CustomSignFr1 = 1000;
        CustomSignFr4 = 20000;
        SignNameWAV = "<none>";
        EnabCustomSignFr1 = EnabCustomSignFr2 = EnabCustomSignFr3 = EnabCustomSignFr4 = false;
        EnabCustomSignFr5 = EnabCustomSignFr6 = EnabCustomSignWAV = false;
        form_ = std::make_unique<TCuSign>();
        form_->FormShow();
    }
    void Type(int row, const QString& text) {
        form_->FreqEdit[row]->clear();
        QTest::keyClicks(form_->FreqEdit[row], text);
    }
    std::unique_ptr<TCuSign> form_;
};

TEST_F(CuSignTest, FrequenciesShowTheirNearestGridFrequencyAndStayInRange) {
    EXPECT_DOUBLE_EQ(CustomSignalResolution(48000, 4096, 12), 11.71875);
    EXPECT_EQ(form_->ExactEdit[1]->text(), "996.09375");
    EXPECT_EQ(form_->ExactEdit[4]->text(), "20003.90625");
    Type(2, "30000");
    EXPECT_EQ(form_->FreqEdit[2]->text(), "24000");
    EXPECT_EQ(CustomSignFr2, 24000);
    Type(3, "0");
    EXPECT_EQ(form_->FreqEdit[3]->text(), "1");
    EXPECT_EQ(CustomSignFr3, 1);
    Type(5, "12.5");  // not a whole number: the value stays
    EXPECT_EQ(CustomSignFr5, 12);
    form_->FreqEdit[5]->clear();
    QTest::keyClick(form_->FreqEdit[5], Qt::Key_Backspace);
    EXPECT_EQ(CustomSignFr5, 12);
    EXPECT_TRUE(TakeMessages().empty());
}

// Enter after a typed frequency presses no button: not "Browse".
TEST_F(CuSignTest, EnterInAFrequencyOpensNoFileChooser) {
    int chosen = 0;
    form_->chooseWav = [&chosen] {
        ++chosen;
        return std::string();
    };
    form_->show();
    QLineEdit* edit = form_->FreqEdit[1];
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "2000");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(edit->text(), "2000");
}

// The actual frequencies are those of the custom signal being defined, also
// while the program still runs another signal type, and follow its choices:
// sines are played over at most 2^13 samples, a square wave over the whole
// input buffer. Grid = 48000 / min(FFT length, 2^order).
TEST_F(CuSignTest, ActualFrequenciesAreOnTheGridOfTheCustomSignal) {
    struct Case {
        int runningType, fftOrder, bufferOrder;
        bool square;
        const char* shown;  // 1000 Hz on the grid
    };
    const Case cases[] = {
        {0, 12, 13, false, "996.09375"},      // 1K MLS running; 11.71875 Hz x 85
        {2, 16, 16, false, "1001.953125"},    // 4K MLS running; 5.859375 Hz x 171
        {2, 16, 16, true, "999.755859375"},   // 0.732421875 Hz x 1365
        {21, 16, 16, true, "999.755859375"},  // the 1 kHz sine running
    };
    for (const Case& c : cases) {
        MLSType = c.runningType;
        OrdineFFT = c.fftOrder;
        PcmInBytesInBuffer = 2 << c.bufferOrder;
        CustomSignFr5 = 1000;
        EnabCustomSignFr1 = EnabCustomSignFr5 = false;
        form_->FormShow();
        form_->CheckBox[c.square ? 5 : 1]->click();
        const std::string where = std::to_string(c.runningType) + (c.square ? " square" : " sine");
        EXPECT_EQ(form_->ExactEdit[1]->text().toStdString(), c.shown) << where;
        EXPECT_EQ(form_->ExactEdit[5]->text().toStdString(), c.shown) << where;
    }
}

// Showing the stored values runs the edits' change handler, as typing does.
TEST_F(CuSignTest, StoredFrequenciesOutOfRangeAreBoundedWhenShown) {
    CustomSignFr2 = 30000;
    CustomSignFr3 = 0;
    form_->FormShow();
    EXPECT_EQ(form_->FreqEdit[2]->text(), "24000");
    EXPECT_EQ(CustomSignFr2, 24000);
    EXPECT_EQ(form_->FreqEdit[3]->text(), "1");
    EXPECT_EQ(CustomSignFr3, 1);
    EXPECT_EQ(form_->ExactEdit[2]->text(), "24000");
}

TEST_F(CuSignTest, ChoicesExcludeEachOtherAndNothingChosenStoresTheRamp) {
    form_->CheckBox[1]->click();
    form_->CheckBox[3]->click();
    EXPECT_EQ(form_->LevelLabel[1]->text(), "%F.S./2");
    form_->CheckBox[5]->click();
    EXPECT_FALSE(form_->CheckBox[1]->isChecked());
    EXPECT_FALSE(form_->CheckBox[3]->isChecked());
    EXPECT_TRUE(EnabCustomSignFr5);
    EXPECT_EQ(form_->LevelLabel[1]->text(), "%F.S./1");
    form_->CheckBox[5]->click();  // unchecked: nothing chosen
    form_->Button1Click();
    EXPECT_TRUE(EnabCustomSignFr6);
    EXPECT_TRUE(Settings().ReadBool("MLS", "EnabCustomSignFr6", false));
    EXPECT_FALSE(Settings().ReadBool("MLS", "EnabCustomSignFr5", true));
    EXPECT_EQ(Settings().ReadInteger("MLS", "CustomSignFr1", 0), 1000);
}

// Settings that hold a sine together with the square, ramp or file: unchecking
// a box still clears the flags that box excludes.
TEST_F(CuSignTest, UncheckingABoxClearsTheChoicesItExcludes) {
    bool* const flags[] = {nullptr,           &EnabCustomSignFr1, &EnabCustomSignFr2, &EnabCustomSignFr3,
                           &EnabCustomSignFr4, &EnabCustomSignFr5, &EnabCustomSignFr6, &EnabCustomSignWAV};
    struct Case {
        std::string stored;  // boxes whose flags are set, e.g. "125"
        int box;             // a set one, clicked (so unchecked)
        std::string after;
    };
    const std::vector<Case> cases = {{"125", 1, "2"}, {"127", 2, "1"}, {"15", 5, ""}, {"26", 6, ""}};
    for (const Case& c : cases) {
        for (int i = 1; i <= 7; ++i) *flags[i] = c.stored.find(char('0' + i)) != std::string::npos;
        form_->FormShow();
        form_->CheckBox[c.box]->click();
        for (int i = 1; i <= 7; ++i) {
            const bool expected = c.after.find(char('0' + i)) != std::string::npos;
            EXPECT_EQ(*flags[i], expected) << c.stored << " box " << c.box << " flag " << i;
            EXPECT_EQ(form_->CheckBox[i]->isChecked(), expected) << c.stored << " box " << c.box << " flag " << i;
        }
    }
}

TEST_F(CuSignTest, WavFileIsCheckedAgainstTheWorkingFormat) {
    std::vector<Extended> v(5000, 1.0L);
    ASSERT_TRUE(SaveScopeWav(v, PathOf("a44.wav"), 4096, 44100, "MONO", ""));
    ASSERT_TRUE(SaveScopeWav(v, PathOf("a48.wav"), 4500, 48000, "MONO", ""));
    form_->workingFormat = [] { return CustomSignalFormat{48000, 16, 1, 4096}; };
    form_->chooseWav = [this] { return PathOf("a44.wav"); };
    form_->Button2Click();
    auto shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("File Sample Rate wrong\rPlease select another file or change settings "),
              std::string::npos);
    EXPECT_EQ(SignNameWAV, "<none>");

    form_->chooseWav = [this] { return PathOf("a48.wav"); };
    form_->Button2Click();
    shown = TakeMessages();
    EXPECT_EQ(shown.at(0), "Selected File:\r- SampleRate = 48000\r- Samples = 4500\r- Bit/Sample = 16\r- Channels = 1"
                           "\r\rCurrent Settings:\r- SampleRate = 48000\r- Samples = 4096\r- Bit/Sample = 16\r"
                           "- Channels = 1\r\rOnly first 4096 Samples of file will be considerer\rFile selected");
    EXPECT_TRUE(EnabCustomSignWAV);
    EXPECT_TRUE(form_->CheckBox[7]->isChecked());
    EXPECT_EQ(Settings().ReadString("MLS", "SignNameWAV", ""), PathOf("a48.wav"));
}

TEST(SetupGeometry, AirSpreadingAndSelectionsFromTheFormulas) {
    EXPECT_EQ(FloatToStrF(SpeedOfSound(20), FloatFormat::Fixed, 5, 2), "343.32");
    EXPECT_EQ(FloatToStrF(CharacteristicImpedance(20), FloatFormat::Fixed, 5, 2), "413.41");
    EXPECT_EQ(SpreadingFactorText(SpreadingFactor(100, 200, 50)), "Speric Spread. Factor Kr= 0.3676");
    EXPECT_EQ(MicAngleText(MicAngle(100, 200, 50)), "Loudspeaker Mic. Angle Th= 9.46\u00B0");
    EXPECT_EQ(SpreadingFactorText(SpreadingFactor(100, 200, 0)), "Speric Spread. Factor Kr= 0.3333");
    EXPECT_EQ(MicAngleText(MicAngle(100, 200, 0)), "Loudspeaker Mic. Angle Th= 0.00\u00B0");
    EXPECT_EQ(SpreadingFactorText(SpreadingFactor(100, 50, 0)), "Speric Spread. Factor Kr= (?)");  // R = 0
    EXPECT_EQ(MicAngleText(MicAngle(100, 50, 0)), "Loudspeaker Mic. Angle Th= (?)");
    SampleRange a{}, b{};
    SelectionsFromGeometry(100, 200, 20, 48000, a, b);
    EXPECT_EQ(a.start, 140);
    EXPECT_EQ(a.end, 419);
    EXPECT_EQ(b.start, 419);
    EXPECT_EQ(b.end, 699);
    int ab = 0, ac = 0;
    GeometryFromSelections(a.start, b.start, 20, 48000, ab, ac);
    EXPECT_EQ(ab, 100);
    EXPECT_EQ(ac, 200);
    // Distances far beyond any recording (or negative ones) give positions
    // clamped to 0..INT_MAX, in order, instead of wrapped ones.
    const struct {
        int ab, ac;
        SampleRange a, b;
    } extremes[] = {
        {2147483646, 2147483647, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
        {0, 2147483647, {0, INT_MAX}, {INT_MAX, INT_MAX}},
        {-2147483647 - 1, 0, {0, INT_MAX}, {INT_MAX, INT_MAX}},
        {-1000, -2000, {0, 0}, {0, 0}},
    };
    for (const auto& e : extremes) {
        SelectionsFromGeometry(e.ab, e.ac, 20, 48000, a, b);
        EXPECT_EQ(std::make_pair(a.start, a.end), std::make_pair(e.a.start, e.a.end)) << e.ab << " " << e.ac;
        EXPECT_EQ(std::make_pair(b.start, b.end), std::make_pair(e.b.start, e.b.end)) << e.ab << " " << e.ac;
    }
    // Back from such positions at the lowest rate: 343.32 m/s x (2^31 - 1) / 1000 Hz is
    // 7.4e10 cm, beyond the int range, so both distances saturate rather than wrap.
    GeometryFromSelections(INT_MAX, INT_MAX, 20, 1000, ab, ac);
    EXPECT_EQ(std::make_pair(ab, ac), std::make_pair(INT_MAX, INT_MAX));
    // The last element of the longest response, at 1000 Hz and -100 °C, still converts exactly:
    // 263.81 m/s x 262144 / 1000 Hz = 6915668 cm.
    GeometryFromSelections(262144, 262144, -100, 1000, ab, ac);
    EXPECT_EQ(std::make_pair(ab, ac), std::make_pair(6915668, 6915668));
    EXPECT_EQ(GeometryErrors(0, 200, 0, 0, 0), "");
    EXPECT_EQ(GeometryErrors(100, 100, 0, 0, 0), "AB must be less then AC\r");
    EXPECT_EQ(GeometryErrors(-1, 100, -1, 0, -2),
              "AB must be greater then 0\rCD must be greater then 0\rIL must be greater then 0\r");
}

TEST_F(DialogsTest, SetupDialogSetsSelectionsAndStoresOnlyValidGeometry) {
    TMSetup form;
    form.FormShow();
    EXPECT_EQ(form.Edit[1]->text(), "100");
    EXPECT_EQ(form.Label17->text(), "343.32 m/s");
    form.MeasType[2]->click();
    form.Button6Click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"This function is available only for Reflection Measurements"});
    EXPECT_FALSE(IrSelectionA.Exists);
    form.MeasType[1]->click();
    form.Button6Click();
    EXPECT_TRUE(IrSelectionA.Exists);
    EXPECT_EQ(IrSelectionA.Start, 140);
    EXPECT_EQ(IrSelectionB.End, 699);
    EXPECT_EQ(form.ReadOut[12]->text(), "419");
    EXPECT_EQ(form.ReadOut[9]->text(), "2.917");  // 140 / 48000 s in ms
    EXPECT_EQ(host_.Count("RefreshTime"), 1);

    form.SurfPos[1]->click();  // horizontal: reflection and the IL edit
    EXPECT_TRUE(form.MeasType[1]->isChecked());
    EXPECT_TRUE(form.Edit[8]->isEnabled());
    form.MeasType[0]->click();
    EXPECT_TRUE(form.MeasType[1]->isChecked());

    form.Edit[2]->setText("100");  // AB = AC
    form.OkClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"AB must be less then AC\r"});
    EXPECT_EQ(Settings().ReadString("Geometry", "DistSpBarr_AC", "unset"), "unset");
    form.Edit[2]->setText("300");
    form.Edit[7]->setText("x");
    form.OkClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"'x' is not a valid integer value"});
    EXPECT_EQ(Settings().ReadString("Geometry", "DistSpBarr_AC", "unset"), "unset");
    form.Edit[7]->setText("250");
    form.Edit[8]->setText("50");
    EXPECT_EQ(form.Label34->text(), "Speric Spread. Factor Kr= 0.2225");
    form.OkClick();
    EXPECT_EQ(Settings().ReadInteger("Geometry", "DistSpBarr_AC", 0), 300);
    EXPECT_EQ(Settings().ReadInteger("Geometry", "SurfPos", 0), 1);
    EXPECT_EQ(DistSpBarr_AC, 300);  // the settings were reloaded
}

TEST_F(DialogsTest, SetupTemperatureOutOfRangeReturnsTheProgramsValue) {
    Temperature = 18;
    TMSetup form;
    form.FormShow();
    form.Edit[5]->setText("150");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"A little HOT!"});
    EXPECT_EQ(form.Edit[5]->text(), "18");
    form.Edit[5]->setText("-");
    EXPECT_EQ(form.Label17->text(), " (?)");
}

// A distance or temperature that is no whole number is reported and not taken;
// an empty edit or a lone minus only blanks the read-outs.
TEST_F(DialogsTest, SetupEditsThatAreNoNumberAreReportedAndNotTaken) {
    TMSetup form;
    form.FormShow();
    const QString kr = form.Label34->text(), air = form.Label17->text();
    struct Case {
        int edit;
        QString text;
        std::vector<std::string> messages;
        QLabel* label;
        QString shown;
    };
    const std::vector<Case> cases = {
        {1, "1a", {"'1a' is not a valid integer value"}, form.Label34, kr},
        {8, "x", {"'x' is not a valid integer value"}, form.Label35, form.Label35->text()},
        {5, "2x", {"'2x' is not a valid integer value"}, form.Label17, air},
        {2, "-", {}, form.Label34, "Speric Spread. Factor Kr= (?)"},
        {5, "", {}, form.Label17, " (?)"},
    };
    for (const Case& c : cases) {
        form.FormShow();
        TakeMessages();
        form.Edit[c.edit]->setText(c.text);
        EXPECT_EQ(TakeMessages(), c.messages) << c.edit << " " << c.text.toStdString();
        EXPECT_EQ(c.label->text(), c.shown) << c.edit << " " << c.text.toStdString();
    }
    // The other edits' values stand while one holds no number.
    form.FormShow();
    form.Edit[1]->setText("1a");
    TakeMessages();
    form.Edit[8]->setText("50");
    EXPECT_EQ(form.Label34->text(), "Speric Spread. Factor Kr= " +
                                        QString::fromStdString(FloatToStrF(*SpreadingFactor(100, 200, 50), FloatFormat::Fixed, 7, 4)));
}

TEST_F(DialogsTest, SetupClosedWithEscapeReloadsTheSettings) {
    TMSetup form;
    form.show();
    Settings().WriteInteger("Geometry", "DistSpBarr_AC", 345);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(DistSpBarr_AC, 345);
}

// Enter after a typed distance presses no button: "Get Geometry from IR
// Selections" would replace it from the selections.
TEST_F(DialogsTest, SetupEnterInADistancePressesNoButton) {
    IrWindowCount = 1;
    IrSelectionA = {140, 419, true};
    IrSelectionB = {420, 699, true};
    TMSetup form;
    form.show();
    form.MeasType[1]->click();  // Reflection
    QLineEdit* ab = form.Edit[1];
    ab->setFocus();
    ab->selectAll();
    QTest::keyClicks(ab, "150");
    QTest::keyClick(ab, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ab->text(), "150");
    EXPECT_EQ(form.Edit[2]->text(), "200");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DialogsTest, SetupGeometryFileRoundTrip) {
    TMSetup form;
    form.FormShow();
    form.Edit[3]->setText("77");
    form.chooseSaveFile = [this] { return PathOf("g.ini"); };
    form.Button4Click();
    EXPECT_EQ(form.Label36->text().toStdString(), PathOf("g.ini"));
    form.Edit[3]->setText("1");
    form.chooseLoadFile = [this] { return PathOf("g.ini"); };
    form.Button3Click();
    EXPECT_EQ(form.Edit[3]->text(), "77");
    IniFile file(PathOf("g.ini"));
    EXPECT_EQ(file.ReadString("Velquor Setup File", "Ver.", ""), "1.0");
    TakeMessages();

    // A file that cannot be written is named in an error box, not shown as saved;
    // an edit that is not a number leaves no half-written file.
    for (const std::string& bad : {Folder(), PathOf("g.ini") + "/under-a-file.ini"}) {
        form.chooseSaveFile = [&bad] { return bad; };
        form.Button4Click();
        const auto shown = TakeMessages();
        ASSERT_EQ(shown.size(), 1u) << bad;
        EXPECT_NE(shown[0].find(bad + " cannot be written"), std::string::npos) << shown[0];
        EXPECT_EQ(form.Label36->text().toStdString(), PathOf("g.ini")) << bad;
    }
    form.Edit[4]->setText("x");
    form.chooseSaveFile = [this] { return PathOf("half.ini"); };
    form.Button4Click();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(PathOf("half.ini")));
}

}  // namespace
}  // namespace velquor::test
