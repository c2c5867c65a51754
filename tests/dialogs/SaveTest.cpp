// Saving each window kind and reading it back; the weight in the comment; the
// position/weight list; the text exports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "core/spectra/SelectionSpectra.h"
#include "dialogs/DialogValues.h"
#include "dialogs/FileOperations.h"
#include "dialogs/LoadOpen.h"
#include "dialogs/SaveActions.h"
#include "dialogs/SaveWinForm.h"
#include "dialogs/WeightAssocForm.h"
#include "platform/NumberFormat.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/CommaLocale.h"

namespace velquor::test {
namespace {

// Saves the data behind a window to a file, loads the file again and compares the result with the
// values kept from before. The data travel through shared arrays and option variables: a test
// fills them, Save writes them for a window kind, and Load puts them back and opens a window in
// the host. Copies must therefore be taken before the state is reset or overwritten, and load
// options set after a reset. Other tests drive the save and weight dialogs through their handlers,
// or read the written bytes and text lines directly.
class SaveTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        CurrentWindowName = "Rectangular";
    }
    // The kind selects what is written: here 0 is the scope data, 1 the impulse responses, 2 the
    // spectrum as text and 4 the complex spectrum. The extension is passed on its own and chooses
    // the format, so it has to agree with the one in the name.
    bool Save(int kind, const std::string& name, const std::string& ext, const std::string& comment = "") {
        return SaveWindowData(kind, host_.spectrumView, PathOf(name), ext, comment);
    }
    bool Load(const std::string& name, const std::string& ext) { return OpenLoadFile({Folder(), name, ext, ""}); }
};

TEST_F(SaveTest, ImpulseResponsesAndSpectraComeBackBitForBit) {
    // Two channels, so that the file also carries ImpulseResponse2, which is compared below.
    PcmInChannels = 2;
    for (int i = 0; i < 4096; ++i) {
        ImpulseResponse1[i] = std::sin(i * 0.1L) / (i + 1);
        ImpulseResponse2[i] = std::cos(i * 0.3L) / (i + 2);
    }
    const std::vector<Extended> ir1(ImpulseResponse1.begin(), ImpulseResponse1.end()),
        ir2(ImpulseResponse2.begin(), ImpulseResponse2.end());
    for (int k = 0; k <= 4096; ++k) DataBank[1][k] = {k * 0.125, 1.0 / (k + 1)};
    const std::vector<ComplexValue> bank(DataBank[1].begin(), DataBank[1].end());
    ASSERT_TRUE(Save(1, "ir.ire", ".ire"));
    ASSERT_TRUE(Save(4, "sp.spe", ".spe"));
    // Wipes the arrays, so the comparisons below can only succeed with values that came from the
    // files.
    ResetSharedState();
    ASSERT_TRUE(Load("ir.ire", ".ire"));
    ASSERT_TRUE(Load("sp.spe", ".spe"));
    // Compares the stored bytes instead of the values, so a change in the last binary digit
    // already fails.
    EXPECT_EQ(std::memcmp(ImpulseResponse1.data(), ir1.data(), 4096 * sizeof(Extended)), 0);
    EXPECT_EQ(std::memcmp(ImpulseResponse2.data(), ir2.data(), 4096 * sizeof(Extended)), 0);
    EXPECT_EQ(std::memcmp(DataBank[1].data(), bank.data(), 4097 * sizeof(ComplexValue)), 0);
    EXPECT_EQ(host_.children.back().kind, 4);
}

// A spectrum file holds one complex channel whatever the input had, a .tim
// response goes to channel 1 as a mono .ire does: opening them leaves a stereo
// input stereo, so the interleaved scope data is still read per channel and the
// impulse responses are still saved with channel 2.
TEST_F(SaveTest, SpectrumAndResponseFilesLeaveAStereoInputStereo) {
    PcmInChannels = PcmOutChannels = 2;
    // 4096 frames of 2 channels with 2 bytes each, 16384 bytes.
    PcmInBytesInBuffer = 4096 * 2 * 2;
    for (int i = 0; i < 4096; ++i) {
        ScopeData[2 * i] = std::cos(2 * M_PI * 8 * i / 4096);  // channel 1: a tone; channel 2 silent
        ScopeData[2 * i + 1] = 0;
        ImpulseResponse2[i] = 0.25L * (i % 7);
    }
    DataBank[1].fill({});
    DataBank[1][9] = {3, 4};
    ASSERT_TRUE(Save(4, "sp.spe", ".spe"));
    // Responses in .tim form, one of them of a kind that loads nothing, leave the input as they find it too.
    const std::vector<Extended> response(4096, 0.5L);
    ASSERT_TRUE(SaveTimFile(response, 1, PathOf("c.tim"), 4096, 48000, 1, ""));
    ASSERT_TRUE(SaveTimFile(response, 1, PathOf("a.tim"), 4096, 48000, 2, ""));
    for (const char* name : {"sp.spe", "c.tim", "a.tim"}) {
        const std::string file = name;
        // Set again for each file, so that a file which changes the channel count fails by itself
        // and does not spoil the next pass.
        PcmInChannels = PcmOutChannels = 2;
        // The last four characters of the name are its extension, ".spe" or ".tim".
        ASSERT_TRUE(Load(file, file.substr(file.size() - 4)));
        EXPECT_EQ(PcmInChannels, 2) << name;
        EXPECT_EQ(PcmOutChannels, 2) << name;
    }
    ImpulseResponse2[6] = 1.5L;  // the .tim response went to channel 1 and cleared channel 2

    ScopeSelection = {0, 4095, true, 1, 0};
    ComputeSelectionSpectra(nullptr);
    double largest = 0;
    // Takes the magnitude of each bin. Were the scope data read as mono, the tone's samples would
    // be mixed in and the result would not be exactly 0.
    for (int k = 0; k <= 4096; ++k) largest = std::max(largest, std::hypot(DataBank[0][k].Re, DataBank[0][k].Im));
    EXPECT_EQ(largest, 0) << "the spectrum of the silent channel 2";

    ASSERT_TRUE(Save(1, "ir.ire", ".ire"));
    // Reads the file into local arrays instead of the shared ones, so the channel text and channel
    // 2 can be checked without opening a window.
    std::vector<Extended> left(ImpulseResponseElements), right(ImpulseResponseElements);
    int count = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    ASSERT_TRUE(LoadImpulseFile(left, right, PathOf("ir.ire"), count, rate, align, bits, channels));
    EXPECT_EQ(channels, "STEREO");
    EXPECT_EQ(right[6], 1.5L);
}

TEST_F(SaveTest, ScopeWaveAndTimeKindsComeBackIntoTheirWindows) {
    // The steps run from -1500 to 1470. Element 777 is (77 x 30 - 1500) / 32768 = 810 / 32768,
    // which a 16-bit sample holds exactly.
    for (int i = 0; i < 4096; ++i) ScopeData[i] = ((i % 100) * 30 - 1500) / 32768.0L;  // whole 16-bit steps
    const std::vector<Extended> scope(ScopeData.begin(), ScopeData.end());
    ScopeSelection = {5, 50, true};
    ASSERT_TRUE(Save(0, "s.wav", ".wav"));
    ASSERT_TRUE(Save(0, "s.tim", ".tim"));
    for (int i = 0; i < 4096; ++i) ImpulseResponse1[i] = 0.001L * (i % 17);
    ImpulseResponse1[300] = 0.5;
    const std::vector<Extended> ir(ImpulseResponse1.begin(), ImpulseResponse1.end());
    ASSERT_TRUE(Save(1, "i.tim", ".tim"));
    ASSERT_TRUE(Save(1, "i.wav", ".wav"));

    ResetSharedState();
    ASSERT_TRUE(Load("s.wav", ".wav"));
    EXPECT_EQ(ScopeData[777], scope[777]);  // 16-bit values stay exact
    EXPECT_TRUE(ScopeSelection.Exists);
    EXPECT_EQ(ScopeSelection.End, 50);
    ResetSharedState();
    ASSERT_TRUE(Load("s.tim", ".tim"));
    EXPECT_EQ(ScopeData[99], scope[99]);
    ResetSharedState();
    ASSERT_TRUE(Load("i.tim", ".tim"));
    EXPECT_FLOAT_EQ(static_cast<float>(ImpulseResponse1[300]), 0.5f);
    // Element 16 is 0.016, which has no exact binary form, so only float precision is asked for.
    // The scope values above are whole multiples of 1/32768 and can be compared exactly.
    EXPECT_FLOAT_EQ(static_cast<float>(ImpulseResponse1[16]), static_cast<float>(ir[16]));
    ResetSharedState();
    // Makes the wave file load as an impulse response instead of scope data. It is set after the
    // reset, so the reset cannot undo it.
    LoadWavAs = 1;
    // Scales the loaded response so that its peak is 1: element 300 goes from 0.5 to 1, and
    // element 16 from 0.016 to 0.032.
    NormWavIRTo1 = true;
    ASSERT_TRUE(Load("i.wav", ".wav"));
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[300]), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[16]), 0.032, 1e-4);  // 16 / 500 at 16 bits
}

// An impulse wave file is scaled by the frames it holds (0..F - 1): a peak in
// element 0, where "Move peak to X = 0" puts it, is full scale, not clipped.
TEST_F(SaveTest, ImpulseWavePeaksAtTheMaximumAlsoInElementZero) {
    PcmInChannels = 1;
    MLSLength = 4096;
    // The largest magnitude is written as this value: -0.8 becomes -1000, and 0.2, a quarter of
    // it, becomes 250.
    SaveWavMaxVal = 1000;
    ImpulseResponse1.fill(0);
    ImpulseResponse1[0] = -0.8L;
    ImpulseResponse1[2] = 0.2L;
    ASSERT_TRUE(Save(1, "peak0.wav", ".wav"));
    const std::string bytes = ReadFileBytes(temp_ / "peak0.wav");
    // Samples are 16-bit little-endian behind a 44-byte header. The bytes are made unsigned first,
    // since a negative char would spread its sign over the other byte: -1000 is stored as 0x18,
    // 0xFC.
    const auto sample = [&bytes](int i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                         static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
    };
    EXPECT_EQ(sample(0), -1000);
    EXPECT_EQ(sample(1), 0);
    EXPECT_EQ(sample(2), 250);
}

// A recording's scope data are calibrated (sample / 32768 x the channel's
// constant): the wave file holds the recorded samples again, and loading it
// gives the same values back.
TEST_F(SaveTest, ScopeWaveHoldsTheRecordedSamplesOfCalibratedData) {
    PcmInChannels = 2;
    PcmInBytesInBuffer = 5 * 4;  // five stereo frames
    struct Frame {
        Extended left, right;         // calibrated values, constants 1 and 2.5
        std::int16_t fileL, fileR;    // the samples the file must hold
    };
    // The left value times 32768 is the sample; the right one is divided by 2.5 first. So 1.25 on
    // the right gives 0.5 x 32768 = 16384, and 3.0 gives 1.2, which is cut to 32767.
    const Frame frames[] = {
        {0.5L, 1.25L, 16384, 16384},
        {-1.0L, -2.5L, -32768, -32768},
        {1.0L / 32768, -2.5L / 32768, 1, -1},
        {-0.123L, 0.0L, -4030, 0},       // -0.123 x 32768 = -4030.46
        {1.0L, 3.0L, 32767, 32767},      // full scale and beyond saturate
    };
    AmpliCalibration.ConstantMoltLeftScope = 1;
    AmpliCalibration.ConstantMoltRightScope = 2.5L;
    for (int i = 0; i < 5; ++i) {
        ScopeData[2 * i] = frames[i].left;
        ScopeData[2 * i + 1] = frames[i].right;
    }
    ASSERT_TRUE(Save(0, "cal.wav", ".wav"));

    const std::string bytes = ReadFileBytes(temp_ / "cal.wav");
    // Header plus five frames of four bytes. The check comes before the bytes are indexed.
    ASSERT_GE(bytes.size(), 44u + 20u);
    EXPECT_EQ(bytes[22], 2);  // channels
    const auto sample = [&bytes](int k) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * k]) |
                                         static_cast<std::uint8_t>(bytes[45 + 2 * k]) << 8);
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sample(2 * i), frames[i].fileL) << i;
        EXPECT_EQ(sample(2 * i + 1), frames[i].fileR) << i;
    }

    // Clears the ten values, so that those checked next must come from the file.
    std::fill_n(ScopeData.begin(), 10, 0.0L);
    ASSERT_TRUE(Load("cal.wav", ".wav"));
    // Only the first three frames come back as they were. Frame 3 was rounded to a whole sample
    // and frame 4 was cut at full scale.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(static_cast<double>(ScopeData[2 * i]), static_cast<double>(frames[i].left), 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(ScopeData[2 * i + 1]), static_cast<double>(frames[i].right), 1e-12) << i;
    }
    // Element 6 is the left value of frame 3. It returns as the stored sample -4030 over 32768,
    // not as -0.123.
    EXPECT_NEAR(static_cast<double>(ScopeData[6]), -4030.0 / 32768, 1e-12);
}

TEST_F(SaveTest, PrecisionNotesAndTypesByKind) {
    EXPECT_EQ(PrecisionNote(1, ".ire", ""), "No loss");
    EXPECT_EQ(PrecisionNote(1, ".wav", ""), "80 bits->16 bits Loss Precision");
    // Where a kind and extension have no note of their own, the text passed in comes back
    // unchanged.
    EXPECT_EQ(PrecisionNote(1, ".tim", "old"), "old");
    EXPECT_EQ(PrecisionNote(12, ".spe", "old"), "old");
    EXPECT_EQ(PrecisionNote(4, "", "old"), "No loss");
    EXPECT_EQ(SaveFileTypes(0).front().mask, "*.wav");
    EXPECT_EQ(SaveFileTypes(1).size(), 5u);
    // A kind without file types gives an empty list, not a default entry.
    EXPECT_TRUE(SaveFileTypes(3).empty());
}

TEST_F(SaveTest, DialogProposesTheCaptionAsksBeforeReplacingAndWritesTheWeight) {
    // With a decimal comma active, the weight is expected in the comment as "0,75".
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    Settings().WriteString("CalibComp", "DefDataDir", Folder());
    host_.OpenChild(1, "Impulse Response 3");
    TSaveWinForm form;
    ASSERT_TRUE(form.Prepare());
    EXPECT_EQ(form.Edit1->text().toStdString(), "Impulse Response 3.ire");
    EXPECT_EQ(form.Label3->text().toStdString(), "No loss");
    form.FilterComboBox1->setCurrentIndex(2);
    form.FilterComboBox1Change();
    EXPECT_EQ(form.Label3->text().toStdString(), "80 bits->16 bits Loss Precision");
    // The last of the five types adds no extension, so the proposed name loses the one it had.
    form.FilterComboBox1->setCurrentIndex(4);
    form.FilterComboBox1Change();
    EXPECT_EQ(form.Edit1->text().toStdString(), "Impulse Response 3");

    form.Memo1->setPlainText("keep");
    // A weight of 0 counts as none chosen and leaves the comment alone; 0.75 below replaces the
    // whole comment.
    form.getWeight = [] { return 0.0; };
    form.Button3Click();
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "keep");
    form.getWeight = [] { return 0.75; };
    form.Button3Click();
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), "[W=0,75]");

    form.FilterComboBox1->setCurrentIndex(0);
    form.FilterComboBox1Change();
    form.Edit1->setText("typed.ire");
    WriteFileBytes(temp_ / "typed.ire", "precious");
    // The answer is queued before the click, because the question about replacing the file is
    // asked inside SaveButtonClick. "No" must leave both the old file and the typed name as they
    // are.
    testing_hooks::SetMessageAnswers({MsgResult::No});
    form.SaveButtonClick();
    EXPECT_EQ(ReadFileBytes(temp_ / "typed.ire"), "precious");
    EXPECT_EQ(form.Edit1->text().toStdString(), "typed.ire");  // a typed name stays
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    form.SaveButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    std::string comment;
    // Reads the comment back from the file itself, which shows that the weight got there and not
    // only into the dialog.
    ReadTrailerComment(PathOf("typed.ire"), false, comment);
    EXPECT_EQ(comment, "[W=0,75]");
}

// A name longer than the system allows fails in the save, with a message,
// instead of throwing out of the button.
TEST_F(SaveTest, ANameTooLongForTheSystemIsReportedAndTheDialogStays) {
    Settings().WriteString("CalibComp", "DefDataDir", Folder());
    host_.OpenChild(1, "Impulse Response 3");
    TSaveWinForm form;
    ASSERT_TRUE(form.Prepare());
    // 304 characters, more than the 255 bytes that common file systems allow for one name.
    form.Edit1->setText(QString(300, 'a') + ".ire");
    // Empties the message list, so the single message counted below comes from the save.
    TakeMessages();
    EXPECT_NO_THROW(form.SaveButtonClick());
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(SaveTest, PositionWeightLines) {
    struct Case {
        std::string line, position, weight;
    };
    // The weight stays text here and is not converted. It is taken only if a blank separates the
    // two brackets; otherwise the position is kept and the weight is empty.
    const std::vector<Case> cases = {
        {"[Front] [0,75]", "Front", "0,75"},
        {"[Front][0,75]", "Front", ""},  // touching brackets: weight 0
        {"[Rear]   [1]", "Rear", "1"},
        {"no brackets", "", ""},
        {"[Left]", "Left", ""},
    };
    for (const Case& c : cases) {
        const PositionWeight p = ParsePositionWeightLine(c.line);
        EXPECT_EQ(p.position, c.position) << c.line;
        EXPECT_EQ(p.weightText, c.weight) << c.line;
    }
}

TEST_F(SaveTest, WeightListFillsFromTheFileAndCancClearsIt) {
    CommaLocale comma;
    {
        std::ofstream f(PathOf("pos.txt"));
        // Mixes both line endings, touching brackets and both decimal marks. The rows should read
        // 0,5 then 0 then 0,25, shown with the comma of the active locale.
        f << "[Front] [0,5]\r\n[Back][0,25]\n[Side] [0.25]\n";
    }
    TWeightAssocForm form;
    form.chooseFile = [this](const std::string&) { return PathOf("pos.txt"); };
    form.Button20Click();
    EXPECT_EQ(Settings().ReadString("FOptions", "PositWeightAssocFileName", ""), PathOf("pos.txt"));
    ASSERT_EQ(form.RzListBox2->count(), 3);
    EXPECT_EQ(form.RzListBox1->item(1)->text().toStdString(), "Back");
    EXPECT_EQ(form.RzListBox2->item(1)->text().toStdString(), "0");
    EXPECT_EQ(form.RzListBox2->item(2)->text().toStdString(), "0,25");
    // Choosing a position moves the weight list to the same row, and the weight is taken from
    // there: row 2 gives 0.25.
    form.RzListBox1->setCurrentRow(2);
    EXPECT_EQ(form.RzListBox2->currentRow(), 2);
    form.Button1Click();
    EXPECT_DOUBLE_EQ(form.SelectedWeight, 0.25);

    form.Button21Click();
    EXPECT_EQ(form.RzListBox1->count(), 0);
    // The default "x" tells an emptied key from a missing one: the key must exist and hold
    // nothing.
    EXPECT_EQ(Settings().ReadString("FOptions", "PositWeightAssocFileName", "x"), "");
    // Showing the form fills the lists from the stored file name, so after clearing they must stay
    // empty.
    form.FormShow();
    EXPECT_EQ(form.RzListBox1->count(), 0);
}

// A locale whose decimal point is no single byte (U+066B): the weight of the
// list and of the comment read back as written.
TEST_F(SaveTest, WeightsUnderADecimalPointOfSeveralBytesReadBack) {
    // U+066B takes two bytes in UTF-8, so code that handles the decimal point as one char would
    // split it. The list file below uses a plain comma, which must be understood as well.
    CommaLocale arabic("<U066B>");
    ASSERT_TRUE(arabic.active());
    std::ofstream(PathOf("pos.txt")) << "[Front] [0,75]\n";
    Settings().WriteString("FOptions", "PositWeightAssocFileName", PathOf("pos.txt"));
    TWeightAssocForm list;
    list.FormShow();
    list.RzListBox1->setCurrentRow(0);
    list.Button1Click();
    EXPECT_EQ(list.SelectedWeight, 0.75);

    host_.OpenChild(1, "Impulse Response 3");
    TSaveWinForm form;
    ASSERT_TRUE(form.Prepare());
    form.getWeight = [] { return 0.75; };
    form.Button3Click();
    bool found = false;
    std::string text;
    // Parses the comment just as the dialog wrote it, with the locale's own decimal point, and
    // expects exactly 0.75.
    EXPECT_EQ(CommentWeight(form.Memo1->toPlainText().toStdString(), true, found, text), 0.75);
}

// The list that takes the focus at show makes its first row current without
// selecting it: "Get" stays disabled and gives no weight until a row is clicked.
TEST_F(SaveTest, WeightListOffersNoWeightUntilARowIsClicked) {
    std::ofstream(PathOf("pos.txt")) << "[Front] [0.5]\n[Back] [0.25]\n";
    Settings().WriteString("FOptions", "PositWeightAssocFileName", PathOf("pos.txt"));
    TWeightAssocForm form;
    form.show();
    form.activateWindow();
    form.RzListBox1->setFocus(Qt::TabFocusReason);
    // Lets the pending focus events run, since it is the arrival of the focus that makes the first
    // row current.
    QApplication::processEvents();
    ASSERT_TRUE(form.RzListBox1->hasFocus());
    EXPECT_FALSE(form.Button1->isEnabled());
    // Calls the handler although the button is disabled, so the handler itself has to refuse a row
    // that is current but not selected.
    form.Button1Click();
    EXPECT_EQ(form.SelectedWeight, 0);

    form.show();
    QListWidget* weights = form.RzListBox2;
    // Item rectangles are in viewport coordinates, so the click goes to the viewport. It lands in
    // the weight list, and the position list must select the same row.
    QTest::mouseClick(weights->viewport(), Qt::LeftButton, {}, weights->visualItemRect(weights->item(1)).center());
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.RzListBox1->item(1)->isSelected());
    form.Button1Click();
    EXPECT_EQ(form.SelectedWeight, 0.25);
}

// A bin-centred sine of amplitude A at bin 64 of a 4096-point FFT.
class SpectrumTextTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // Bin k lies in element k + 1. A sine of amplitude 0.5 has the magnitude 0.5 x 4096 / 2 =
        // 1024 in its bin, which the export has to turn back into 0.5.
        DataBank[0][64 + 1] = {0.5 * 4096 / 2, 0};
    }
    // The fields of the line of bin 64 (simple form: line 64).
    std::vector<std::string> BinLine(const std::string& path, char sep, char eol) {
        std::string text = ReadFileBytes(path);
        std::vector<std::string> lines;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line, eol);) lines.push_back(line);
        std::vector<std::string> fields;
        // Throws if the file has fewer than 65 lines, so a short export fails the test instead of
        // reading past the end.
        std::stringstream l(lines.at(64));
        for (std::string f; std::getline(l, f, sep);) fields.push_back(Trimmed(f));
        // Blanks after the last separator form a field of their own: "750, 0.5, " splits into 750,
        // 0.5 and an empty one, which is dropped.
        if (!fields.empty() && fields.back().empty()) fields.pop_back();  // behind the last separator
        return fields;
    }
};

TEST_F(SpectrumTextTest, ColumnsReadAmplitudePowerAndDecibels) {
    struct Case {
        bool lin, squ, db;
        int sep, eol, blanks;
    };
    // Separator and line end are character codes: 44 is a comma, 9 a tab, 59 a semicolon, 10 a
    // line feed and 13 a carriage return.
    const std::vector<Case> cases = {{true, false, false, 44, 10, 1},
                                     {true, true, true, 9, 13, 0},
                                     {false, true, true, 59, 10, 3}};
    ExpOpt7 = true;
    host_.spectrumView = Spectrum_ViewState{};
    for (const Case& c : cases) {
        ExpOpt1 = c.lin;
        ExpOpt2 = c.squ;
        ExpOpt3 = c.db;
        ExpOpt4 = ExpOpt5 = ExpOpt6 = false;
        FreqExportAsciiCharSeparator = c.sep;
        EOLFreqExportAsciiCharSeparator = c.eol;
        FreqExportSpacesBetweenValues = c.blanks;
        ASSERT_TRUE(Save(2, "s.txt", ".txt"));
        const auto fields = BinLine(PathOf("s.txt"), static_cast<char>(c.sep), static_cast<char>(c.eol));
        // The frequency always comes first, followed by the chosen columns in fixed order. The
        // third case expects 750, 0.25 and about -6.02 dB.
        std::vector<double> expected{750.0};  // 64 x 48000 / 4096
        if (c.lin) expected.push_back(0.5);
        if (c.squ) expected.push_back(0.25);
        if (c.db) expected.push_back(20 * std::log10(0.5));
        ASSERT_EQ(fields.size(), expected.size()) << c.sep;
        // Log10 multiplies by 0.4342944818 (ten digits): dB values agree to about 1e-9.
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(std::stod(fields[i]), expected[i], 1e-8);
        // Looks for the separator with exactly the blanks set for it behind it, such as a
        // semicolon and three blanks.
        const std::string bytes = ReadFileBytes(PathOf("s.txt"));
        EXPECT_NE(bytes.find(std::string(1, static_cast<char>(c.sep)) + std::string(c.blanks, ' ')), std::string::npos);
    }
}

TEST_F(SpectrumTextTest, FullFormHasATitleAndHeadingsBeforeTheBins) {
    ExpOpt7 = false;
    ExpOpt1 = true;
    ExpOpt2 = ExpOpt3 = ExpOpt4 = ExpOpt5 = ExpOpt6 = false;
    EOLFreqExportAsciiCharSeparator = 10;
    ASSERT_TRUE(Save(2, "f.txt", ".txt", "my title"));
    std::stringstream s(ReadFileBytes(PathOf("f.txt")));
    std::string line;
    std::getline(s, line);
    EXPECT_EQ(line, "my title");
    std::getline(s, line);
    // A search that may only match at position 0, which tests how the line begins.
    EXPECT_EQ(line.rfind("Freq (Hz)", 0), 0u);
    int bins = 0;
    while (std::getline(s, line)) ++bins;
    // A 4096-point transform gives 4096 / 2 + 1 bins, from 0 Hz up to half the sampling rate.
    EXPECT_EQ(bins, 2049);
}

// The end-of-line character closes each line; unless it is a line break
// itself, a line break follows it. With a fresh installation's characters
// (comma, comma, one blank) the whole table was one line.
TEST_F(SpectrumTextTest, EveryLineEndsWithTheEndOfLineCharacter) {
    struct Case {
        int eol;
        std::string lineEnd;
    };
    ExpOpt7 = false;
    ExpOpt1 = true;
    ExpOpt2 = ExpOpt3 = ExpOpt4 = ExpOpt5 = ExpOpt6 = false;
    FreqExportAsciiCharSeparator = 44;
    FreqExportSpacesBetweenValues = 1;
    for (const Case& c : {Case{44, ",\n"}, Case{59, ";\n"}, Case{10, "\n"}, Case{13, "\r"}}) {
        SCOPED_TRACE(c.eol);
        EOLFreqExportAsciiCharSeparator = c.eol;
        ASSERT_TRUE(Save(2, "e.txt", ".txt", "title"));
        const std::string text = ReadFileBytes(PathOf("e.txt"));
        std::vector<std::string> lines;
        std::size_t at = 0;
        // Splits at the full line end. In the first case the separator is a comma too, but a blank
        // follows it, so ",\n" occurs only where a line ends.
        for (std::size_t end; (end = text.find(c.lineEnd, at)) != std::string::npos; at = end + c.lineEnd.size())
            lines.push_back(text.substr(at, end - at));
        ASSERT_EQ(lines.size(), 2u + 2049u);  // title, headings, bins 0..2048
        EXPECT_EQ(lines[0], "title");
        EXPECT_EQ(lines[2 + 64], "750, 0.5, ");  // 64 x 48000 / 4096 Hz
        EXPECT_EQ(at, text.size()) << "nothing after the last line";
    }
}

TEST_F(SaveTest, ChannelOneImpulseTextLoadsBack) {
    for (int i = 0; i < 4096; ++i) ImpulseResponse1[i] = std::exp(-i / 300.0L) * std::sin(i * 0.2L);
    const std::vector<Extended> ir(ImpulseResponse1.begin(), ImpulseResponse1.end());
    // Exports all 4096 elements of channel 1 in the full form, so the reader has to get past the
    // title and headings.
    IRexpFrom = 0;
    IRexpTo = 4095;
    IRexpChan1 = true;
    IRexpChan2 = false;
    ExpOpt7 = false;
    ASSERT_TRUE(Save(1, "ir.txt", ".txt", "title"));
    ResetSharedState();
    ASSERT_TRUE(Load("ir.txt", ".txt"));
    for (int i : {0, 1, 100, 4095}) EXPECT_NEAR(static_cast<double>(ImpulseResponse1[i]), static_cast<double>(ir[i]), 1e-14);

    IRexpChan2 = true;
    IRexpFrom = 10;
    IRexpTo = 12;
    // In the simple form the first line is element 10, so the second one read below is element 11.
    ExpOpt7 = true;
    FreqExportAsciiCharSeparator = 59;
    ImpulseResponse2[11] = -2;
    ASSERT_TRUE(Save(1, "two.txt", ".txt"));
    std::stringstream s(ReadFileBytes(PathOf("two.txt")));
    std::string line;
    std::getline(s, line);
    std::getline(s, line);
    // What follows the first separator is the channel 2 value, and nothing may stand behind it.
    EXPECT_EQ(line.substr(line.find(';')), ";-2");
}

}  // namespace
}  // namespace velquor::test
