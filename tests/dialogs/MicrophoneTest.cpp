// The microphone window: the graph's axis and pixels, the point-set file, the
// maker's tables and the numbered viewer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "core/dsp/CompensationTables.h"
#include "core/engine/MeasurementSetup.h"
#include "dialogs/ASCIIviewer.h"
#include "dialogs/DialogValues.h"
#include "dialogs/MicCalibWin.h"
#include "dialogs/MicCompensationGraph.h"
#include "dialogs/MSetup.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/CommaLocale.h"

namespace velquor::test {
namespace {

bool IsLime(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 255, 0); }

class MicrophoneTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        setenv("VQ_BIN_DIR", temp_.path().c_str(), 1);
        MicCompMode = 0;
    }
    void TearDown() override {
        unsetenv("VQ_BIN_DIR");
        DialogsTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(PathOf(name)) << text;
        return PathOf(name);
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST(MicGraph, FrequencyAxis) {
    EXPECT_EQ(FreqToLogX(356, 20, 48000, 20), 0);
    EXPECT_EQ(FreqToLogX(356, 20, 48000, 1000), 179);
    EXPECT_EQ(FreqToLogX(356, 20, 48000, 48000), 356);
    EXPECT_EQ(FreqToLogX(356, 20, 48000, -1), 0);
    EXPECT_EQ(mic_graph::X(5), 39);  // never left of the plot
    EXPECT_EQ(NumberedLine(7, "x"), "[Line 007]    x");
    EXPECT_EQ(NumberedLine(1234, "y"), "[Line 1234]    y");
}

TEST_F(MicrophoneTest, FlatIsTheZeroLineAndTenDecibelsAreTwentySixPixelsUp) {
    TMicCalibWin form;
    form.FormShow();
    form.SpinEdit[16 + 5]->setValue(7);
    form.Button4Click();  // "Flat"
    for (int x : {60, 150, 300, 390}) {
        EXPECT_TRUE(IsLime(form.Graph(), x, 81)) << x;
        EXPECT_FALSE(IsLime(form.Graph(), x, 78)) << x;
    }
    form.SpinEdit[15 + 6]->setValue(10);  // +10 dB at 1000 Hz
    const int x = mic_graph::X(1000);
    EXPECT_EQ(mic_graph::Y(10), 81 - 26);
    EXPECT_EQ(form.Graph().pixel(x, 81 - 26 - 2), qRgb(255, 0, 0));  // the dot's rim
    EXPECT_EQ(MicCompsGain[6], 10);
}

TEST_F(MicrophoneTest, PointSetFileKeepsTheValuesAndCloseWritesTheKeys) {
    TMicCalibWin form;
    form.FormShow();
    for (int i = 1; i <= 32; ++i) form.SpinEdit[i]->setValue(i <= 15 ? 100 * i : i <= 30 ? i - 20 : i == 31 ? 5 : -3);
    form.chooseIniSave = [this] { return PathOf("mic.ini"); };
    form.Button3Click();
    form.Button4Click();
    form.chooseIniLoad = [this] { return PathOf("mic.ini"); };
    form.Button2Click();
    for (int i = 1; i <= 32; ++i)
        EXPECT_EQ(form.SpinEdit[i]->value(), i <= 15 ? 100 * i : i <= 30 ? i - 20 : i == 31 ? 5 : -3) << i;
    EXPECT_EQ(Settings().ReadString("CalibComp", "MicCompsFile", ""), PathOf("mic.ini"));

    Write("other.ini", "[CalibComp]\nMicCompsDegree=9\n");
    form.chooseIniLoad = [this] { return PathOf("other.ini"); };
    form.Button2Click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Not a valid Microphone Compensation file"});
    EXPECT_EQ(form.SpinEdit[31]->value(), 5);

    EXPECT_EQ(Settings().ReadString("CalibComp", "MicCompsDegree", "unset"), "unset");  // written on close only
    form.MicCompTypes->setCurrentIndex(1);
    EXPECT_TRUE(form.RadioGroup5[1]->isChecked());
    form.FormClose();
    EXPECT_EQ(Settings().ReadInteger("CalibComp", "MicCompsDegree", 0), 5);
    EXPECT_EQ(Settings().ReadInteger("CalibComp", "MicCompsGain[03]", 0), -2);  // spin 18
    EXPECT_EQ(Settings().ReadInteger("CalibComp", "MicCompMode", 0), 1);
}

// The save dialogs of the point set and the geometry add their default
// extension to a name typed without one.
TEST_F(MicrophoneTest, SaveDialogsAddTheirDefaultExtension) {
    TMicCalibWin mic;
    TMSetup setup;
    const struct {
        std::function<std::string()> choose;
        std::string typed, expected;
    } cases[] = {
        {mic.chooseIniSave, "points", "points.INI"},
        {mic.chooseIniSave, "points.ini", "points.ini"},
        {setup.chooseSaveFile, "room", "room.ini"},
    };
    for (const auto& c : cases) {
        const std::string typed = PathOf(c.typed);
        QTimer::singleShot(0, [typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->selectFile(QString::fromStdString(typed));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(c.choose(), PathOf(c.expected)) << c.typed;
    }
}

// A point-set file that cannot be written is named in an error box, and the
// store keeps naming the file it named before.
TEST_F(MicrophoneTest, PointSetSaveToAnUnwritablePathSaysSoAndKeepsTheStoredName) {
    TMicCalibWin form;
    form.FormShow();
    form.chooseIniSave = [this] { return PathOf("mic.ini"); };
    form.Button3Click();
    ASSERT_TRUE(TakeMessages().empty());
    for (const std::string& bad : {Folder(), PathOf("mic.ini") + "/under-a-file.ini"}) {
        form.chooseIniSave = [&bad] { return bad; };
        form.Button3Click();
        const auto shown = TakeMessages();
        ASSERT_EQ(shown.size(), 1u) << bad;
        EXPECT_NE(shown[0].find(bad + " cannot be written"), std::string::npos) << shown[0];
        EXPECT_EQ(Settings().ReadString("CalibComp", "MicCompsFile", ""), PathOf("mic.ini")) << bad;
        EXPECT_EQ(form.Edit16->text().toStdString(), PathOf("mic.ini")) << bad;
    }
}

TEST_F(MicrophoneTest, ManufacturerLines) {
    ManufacturerLayout blanks;
    blanks.columnRole[2] = 1;  // column 2 "Resp."
    ManufacturerLayout commas = blanks;
    commas.comma[1] = true;
    struct Case {
        std::string line;
        const ManufacturerLayout* layout;
        bool ok;
        double freq, resp;
    };
    const std::vector<Case> cases = {
        {"1000   -0.5", &blanks, true, 1000, -0.5},
        {"1000,-0.5", &commas, true, 1000, -0.5},
        {"1000,-0.5", &blanks, false, -9999, -9999},
        {"  20  0,25  12", &blanks, true, 20, 0.25},
        {"Freq  dB", &blanks, false, -9999, -9999},
        {"   , ", &blanks, false, -9999, -9999},
    };
    for (const Case& c : cases) {
        double f = 0, r = 0;
        EXPECT_EQ(ParseManufacturerLine(c.line, f, r, *c.layout), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(f, c.freq) << c.line;
        EXPECT_DOUBLE_EQ(r, c.resp) << c.line;
    }
}

TEST_F(MicrophoneTest, ManufacturerTablesConvertAtMost1023PointsWithOneMessage) {
    CommaLocale comma;
    ManufacturerLayout layout;
    layout.infoLines = 1;
    layout.columnRole[2] = 1;
    std::string text = "Calibration of mic 123\n";
    for (int i = 0; i < 2000; ++i) text += std::to_string(20 + i) + " 0,25\n";
    const std::string big = Write("big.txt", text);
    QImage graph;
    EXPECT_EQ(ImportManufacturerFile(big, layout, &graph), ImportStatus::Recognized);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{TooManyPointsText});
    const auto lines = Lines(MicCompensationDataFile());
    ASSERT_EQ(lines.size(), 2u * 1023);
    EXPECT_EQ(lines[0], "20");
    EXPECT_EQ(lines[1], "0,25");

    // A header line left in the data: the first data line is not understood.
    const std::string header = Write("header.txt", "info\nFreq Resp\n100 1\n200 2\n");
    EXPECT_EQ(ImportManufacturerFile(header, layout, &graph), ImportStatus::NotRecognized);
    EXPECT_EQ(ImportManufacturerFile(header, layout, nullptr), ImportStatus::Recognized);  // "Check"
    EXPECT_EQ(Lines(MicCompensationDataFile()).size(), 4u);

    // Lines without a response (column 2 read as a frequency) give no point.
    ManufacturerLayout noResponse = layout;
    noResponse.columnRole[2] = 0;
    EXPECT_EQ(ImportManufacturerFile(header, noResponse, nullptr), ImportStatus::Recognized);
    EXPECT_TRUE(Lines(MicCompensationDataFile()).empty());

    MicCompensation = true;
    MicCompsFileManufacturer = PathOf("gone.txt");
    EXPECT_EQ(ImportManufacturerFile(PathOf("gone.txt"), layout, &graph), ImportStatus::Unknown);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Microphone Manufacturer File (" + PathOf("gone.txt") + ") not found\rCompensation Disabled"});
    EXPECT_FALSE(MicCompensation);
    EXPECT_EQ(MicCompsFileManufacturer, "");
}

// The curve starts at the first data line even when it is not understood
// (on the 0 dB line); a maker's file that is gone leaves the status and the
// name field as they were.
TEST_F(MicrophoneTest, ManufacturerTabCurveStartAndMissingFile) {
    TMicCalibWin form;
    form.FormShow();
    form.ColumnRole[2][1]->setChecked(true);  // column 2 "Resp."
    const std::string maker = Write("maker.txt", "Freq dB\n100 1\n1000 1\n");
    form.chooseManufacturerFile = [&maker] { return maker; };
    form.MicCompTypes->setCurrentIndex(1);
    form.Button6Click();
    EXPECT_EQ(form.StaticText1->text().toStdString(), " NOT RECOGNIZED");
    EXPECT_TRUE(IsLime(form.Graph(), 39, 81));
    EXPECT_FALSE(IsLime(form.Graph(), 39, 0));
    EXPECT_TRUE(IsLime(form.Graph(), mic_graph::X(500), mic_graph::Y(1)));

    Write("maker.txt", "100 1\n1000 1\n");
    form.Button8Click();  // "Refresh"
    EXPECT_EQ(form.StaticText1->text().toStdString(), "     RECOGNIZED");
    std::remove(maker.c_str());
    TakeMessages();
    form.Button8Click();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(form.StaticText1->text().toStdString(), "     RECOGNIZED");
    EXPECT_EQ(form.Edit1->text().toStdString(), maker);
    EXPECT_EQ(MicCompsFileManufacturer, "");
}

// "Compensation Disabled" must hold even when the Settings window's ticked box
// switches the compensation on again: the table of a file that is gone is not used.
// "View ASCII File" with a maker's file name the system refuses (too long)
// says the file is missing instead of throwing out of the button.
TEST_F(MicrophoneTest, ViewingAMakersFileNameTooLongForTheSystemSaysItIsMissing) {
    TMicCalibWin form;
    form.FormShow();
    MicCompsFileManufacturer = PathOf(std::string(300, 'm') + ".txt");
    TakeMessages();
    EXPECT_NO_THROW(form.Button5Click());
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(MicrophoneTest, AMissingMakersFileLeavesNoStaleCompensation) {
    ManufacturerLayout layout;
    layout.columnRole[2] = 1;
    const std::string maker = Write("maker.txt", "20 6\n20000 6\n");
    ASSERT_EQ(ImportManufacturerFile(maker, layout, nullptr), ImportStatus::Recognized);
    std::remove(maker.c_str());
    MicCompsFileManufacturer = maker;
    ImportManufacturerFile(maker, layout, nullptr);
    EXPECT_FALSE(MicCompensation);
    TakeMessages();

    MicCompensation = true;
    MicCompMode = 1;
    MicCompCurve[100] = 0;
    BuildCompensationTables();
    EXPECT_EQ(MicCompCurve[100], 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please check the Manufacturer Microphone Compensation Data File"});
}

// A table saved by an editor as UTF-8 with a byte order mark keeps its first point.
TEST_F(MicrophoneTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
    ManufacturerLayout layout;
    layout.columnRole[2] = 1;
    const std::string maker = Write("bom.txt", "\xEF\xBB\xBF" "100 1\n1000 2\n");
    QImage graph;
    EXPECT_EQ(ImportManufacturerFile(maker, layout, &graph), ImportStatus::Recognized);
    EXPECT_EQ(Lines(MicCompensationDataFile()), (std::vector<std::string>{"100", "1", "1000", "2"}));
}

// A program folder whose "Data" is no folder: the conversion says so instead
// of throwing out of the button.
TEST_F(MicrophoneTest, AConversionThatCannotBeWrittenSaysSo) {
    ManufacturerLayout layout;
    layout.columnRole[2] = 1;
    const std::string maker = Write("maker.txt", "100 1\n1000 2\n");
    WriteFileBytes(temp_ / "Data", "a file, not a folder");
    ImportStatus status = ImportStatus::Recognized;
    EXPECT_NO_THROW(status = ImportManufacturerFile(maker, layout, nullptr));
    EXPECT_EQ(status, ImportStatus::Unknown);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{MicCompensationDataFile() + " could not be written"});
}

TEST_F(MicrophoneTest, ViewerNumbersTheLinesAndRefusesEditing) {
    TASCIIviewer viewer;
    viewer.ViewFileName = Write("v.txt", "first\nsecond\n");
    viewer.ReadFile();
    EXPECT_EQ(viewer.RichEdit1->toPlainText().toStdString(), "[Line 001]    first\n[Line 002]    second\n");
    EXPECT_TRUE(TakeMessages().empty());
    std::string many;
    for (int i = 0; i < 1024; ++i) many += "1 2\n";
    viewer.ViewFileName = Write("many.txt", many);
    viewer.ReadFile();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{TooManyPointsText});
}

}  // namespace
}  // namespace velquor::test
