// Averaging and summing files: the weights, the refusals, the result's name
// and that no file is ever lost.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <filesystem>

#include "core/files/DataFileReaders.h"
#include "core/files/DataFileWriters.h"
#include "core/files/ExtraInfoTrailer.h"
#include "dialogs/FileOpForm.h"
#include "dialogs/FileOperations.h"
#include "dialogs/FolderFileView.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TurkishLocale.h"

namespace velquor::test {
namespace {

// Spectrum and Impulse write source files into the temporary folder and return their full paths,
// which go straight into Run. The comment argument ends up in the file's trailer, where a first
// line such as [W=0.5] sets the weight of that file. A test that gives no weight passes an empty
// comment.
class FileOperationsTest : public DialogsTest {
protected:
    // A narrow-band spectrum of 8193 values: value i = (scale * i, -scale).
    std::string Spectrum(const std::string& name, double scale, const std::string& comment, int values = 8193,
                         int rate = 48000) {
        // Static because a bank is too large for the stack: 262,160 values of 16 bytes are about 4
        // MB. It therefore keeps its contents between calls and has to be cleared, or a short
        // spectrum would follow the remains of a longer one.
        static DataBankArray bank;
        bank.fill({});
        for (int i = 0; i < values; ++i) bank[i] = {scale * i, -scale};
        // The size is passed in bytes, 16 for each value: 8193 values make 131,088.
        EXPECT_TRUE(
            SaveSpectrumFile(bank, "Narrow Band", 4, PathOf(name), values * 16, rate, 16, 128, "MONO", comment));
        return PathOf(name);
    }
    std::string Impulse(const std::string& name, int samples, const std::string& channels, Extended scale,
                        const std::string& comment, int rate = 48000) {
        // One element more than the samples written; it stays zero.
        std::vector<Extended> left(samples + 1), right(samples + 1);
        for (int i = 0; i < samples; ++i) {
            left[i] = scale * i;
            right[i] = -scale;
        }
        EXPECT_TRUE(SaveImpulseFile(left, right, PathOf(name), samples, rate, channels, comment));
        return PathOf(name);
    }
    // The result name comes from a callback, which stands in for the user's choice in a file
    // dialog. The lambda holds its own copy of the name. Log lines of several runs in one test
    // pile up in log_, as nothing here clears it.
    bool Run(std::vector<std::string> files, FileOpType type, const std::string& result,
             FileOpKind kind = FileOpKind::Average) {
        FileOperation op{std::move(files), type, kind, true, [result] { return result; }};
        return RunFileOperation(op, log_);
    }
    std::vector<std::string> log_;
};

// At i = 4096 the weighted sum is 4096 + 0.5 * 12288 = 10240, and half of it is 5120. Dividing by
// the sum of the weights, 1.5, would give about 6827 instead.
TEST_F(FileOperationsTest, AverageDividesByTheFileCountNotByTheWeights) {
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    // The second weight is written with the decimal comma of the active locale. Only the comment's
    // first line carries the weight; the text after the carriage return must not disturb it.
    const std::string a = Spectrum("a.spe", 1.0, "[W=1]"), b = Spectrum("b.spe", 3.0, "[W=0,5]\rsecond line");
    ASSERT_TRUE(Run({a, b}, FileOpType::Spectra, PathOf("avg")));
    static DataBankArray sum;
    int bytes = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    ASSERT_TRUE(LoadSpectrumValues(sum, PathOf("avg.spe"), bytes, rate, align, bits, channels));
    EXPECT_EQ(bytes, 8193 * 16);
    for (int i : {0, 1, 4096, 8192}) {
        EXPECT_NEAR(sum[i].Re, (1.0 * i + 0.5 * 3.0 * i) / 2, 1e-12) << i;
        EXPECT_NEAR(sum[i].Im, (-1.0 - 0.5 * 3.0) / 2, 1e-12);
    }
    ExtraInfoTrailer t;
    ASSERT_TRUE(ReadFileInfoTrailer(PathOf("avg.spe"), t));
    EXPECT_EQ(t.Kind, ExtraInfoKind::FFTData);
    EXPECT_EQ(t.IdType, 4);
    EXPECT_EQ(t.SubType, "Narrow Band(Plugin) ");
    EXPECT_EQ(t.Comment, "Averaged spectra. Files: \ra.spe\rb.spe\r");
    EXPECT_NE(std::find(log_.begin(), log_.end(), "Found custom Weight = 0,5"), log_.end());
    // The result was named without an extension, so the last log line also shows that .spe was
    // added.
    EXPECT_EQ(log_.back(), PathOf("avg.spe"));
}

// Left sample 100 is 0.5 * 100 + 0.25 * 100 = 75, where an average would give 37.5. Right sample 7
// is -0.5 - 0.25 = -0.75.
TEST_F(FileOperationsTest, SumOfImpulseResponsesKeepsBothChannels) {
    const std::string a = Impulse("a.ire", 2048, "STEREO", 0.5, ""), b = Impulse("b.ire", 2048, "STEREO", 0.25, "");
    ASSERT_TRUE(Run({a, b}, FileOpType::ImpulseResponses, PathOf("sum.IRE"), FileOpKind::Sum));
    std::vector<Extended> left(2049), right(2049);
    int count = 0, rate = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    ASSERT_TRUE(LoadImpulseFile(left, right, PathOf("sum.IRE"), count, rate, align, bits, channels));
    EXPECT_EQ(channels, "STEREO");
    EXPECT_NEAR(static_cast<double>(left[100]), 75.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(right[7]), -0.75, 1e-12);
    ExtraInfoTrailer t;
    ASSERT_TRUE(ReadFileInfoTrailer(PathOf("sum.IRE"), t));
    // Bounds of -1 stand for no selection, so the result does not take over a range from its
    // sources.
    EXPECT_EQ(t.SelAStart, -1);
    EXPECT_EQ(t.SelBStart, -1);
    // Finding the text at position 0 tests for a prefix; the file names behind it are not
    // compared.
    EXPECT_EQ(t.Comment.rfind("Averaged I.R. Files: \r", 0), 0u);
}

// Sources longer than the part of the banks cleared by tradition (262,146
// values): nothing that bank 4 held before reaches the result's last values.
TEST_F(FileOperationsTest, LongSourcesGetNothingOfWhatTheResultBankHeld) {
    // Four values past the 262,146 that get cleared, yet still within the 262,160 a bank can hold.
    constexpr int n = 262150;
    const int last = n - 1;
    // Sevens mark the old contents: one that leaked into the sum would move the last values away
    // from the expected average.
    std::fill(DataBank[4].begin(), DataBank[4].end(), ComplexValue{7.0, 7.0});
    ASSERT_TRUE(Run({Spectrum("a.spe", 1, "", n), Spectrum("b.spe", 3, "", n)}, FileOpType::Spectra, PathOf("s")));
    static DataBankArray spectrum;
    int bytes = 0, rate = 0, count = 0;
    std::uint8_t align = 0, bits = 0;
    std::string channels;
    ASSERT_TRUE(LoadSpectrumValues(spectrum, PathOf("s.spe"), bytes, rate, align, bits, channels));
    // The average of last and 3 * last. These are whole numbers far below 2^53, so an exact
    // comparison is justified.
    EXPECT_EQ(spectrum[last].Re, 2.0 * last);
    EXPECT_EQ(spectrum[last].Im, -2.0);

    // The spectra run has used this bank, so the marks are set again for the impulse responses.
    std::fill(DataBank[4].begin(), DataBank[4].end(), ComplexValue{7.0, 7.0});
    ASSERT_TRUE(Run({Impulse("a.ire", n, "MONO", 1, ""), Impulse("b.ire", n, "MONO", 3, "")},
                    FileOpType::ImpulseResponses, PathOf("i")));
    std::vector<Extended> left(n + 1);
    ASSERT_TRUE(LoadImpulseFile(left, {}, PathOf("i.ire"), count, rate, align, bits, channels));
    EXPECT_EQ(count, n);
    EXPECT_EQ(left[last], 2.0L * last);
}

TEST_F(FileOperationsTest, RefusalsSayWhy) {
    // The second file has the same subtype text and ID type as the first. Its 34 values alone make
    // it fail as a narrow band file.
    const std::string a = Spectrum("a.spe", 1, ""), small = Spectrum("band.spe", 1, "", 34);
    // Both files carry the same amount of sample data, 16384 * 10 and 2 * 8192 * 10 bytes, so a
    // check of the byte count alone would let the pair through.
    const std::string mono = Impulse("m.ire", 16384, "MONO", 1, ""), stereo = Impulse("s.ire", 8192, "STEREO", 1, "");
    const std::string huge = Spectrum("huge.spe", 1, "", 8193);
    const std::string a44 = Spectrum("a44.spe", 1, "", 8193, 44100);
    const std::string mono96 = Impulse("m96.ire", 16384, "MONO", 1, "", 96000);
    const std::string text = PathOf("text.spe");
    WriteFileBytes(text, std::string(64, 'x'));
    // A header that claims more values than a bank holds.
    std::string bytes = ReadFileBytes(huge);
    // 4,800,000 bytes, written below as a little-endian number into the data size field at offset
    // 40 of the wave header. The file itself keeps its 8193 values, so the refusal must rest on
    // the claimed size.
    const std::uint32_t claimed = 300000 * 16;
    for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<char>(claimed >> (8 * i));
    WriteFileBytes(huge, bytes);
    struct Case {
        std::vector<std::string> files;
        FileOpType type;
        std::string message;
    };
    // Each entry is meant to fail at one check, named by its message. In the last one the sources
    // agree with each other and the result name is what gets refused.
    const std::vector<Case> cases = {
        {{}, FileOpType::Spectra, "No files selected!"},
        {{a, mono}, FileOpType::Spectra, "Please select only SPE files!"},
        {{a, mono}, FileOpType::ImpulseResponses, "Please select only IRE files!"},
        {{small}, FileOpType::Spectra, "Only narrow band files are allowed for this operation"},
        {{mono, stereo}, FileOpType::ImpulseResponses,
         "Please select only files with the same size and number of channels!"},
        {{a, huge}, FileOpType::Spectra, "huge.spe holds more values than a data bank (262160)"},
        {{a, text}, FileOpType::Spectra, "Please select only files with the same size!"},
        {{a, a44}, FileOpType::Spectra, "Please select only files with the same sample rate!"},
        {{mono, mono96}, FileOpType::ImpulseResponses, "Please select only files with the same sample rate!"},
        {{a, a}, FileOpType::Spectra, a + " is one of the selected files: please choose another name for the result"},
    };
    for (const Case& c : cases) {
        TakeMessages();
        const std::string before = ReadFileBytes(a);
        // For spectra the result name is the path of a source, so a refusal that came after
        // writing had begun would show in the bytes compared below.
        EXPECT_FALSE(Run(c.files, c.type, a)) << c.message;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(ReadFileBytes(a), before);
    }
}

TEST_F(FileOperationsTest, AResultNameTooLongForTheSystemIsReportedNotThrown) {
    const std::string a = Spectrum("a.spe", 1, ""), b = Spectrum("b.spe", 2, "");
    TakeMessages();
    // Starts as true so that a call which throws cannot pass the check for false.
    bool written = true;
    // A name of 300 characters exceeds the 255 bytes that common Linux file systems allow.
    EXPECT_NO_THROW(written = Run({a, b}, FileOpType::Spectra, PathOf(std::string(300, 'r'))));
    EXPECT_FALSE(written);
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(FileOperationsTest, ResultNamesKeepTheirExtensionInAnyCase) {
    EXPECT_EQ(ResultFileName("/d/x.SPE", FileOpType::Spectra), "/d/x.SPE");
    EXPECT_EQ(ResultFileName("/d/x.Spe", FileOpType::Spectra), "/d/x.Spe");
    // A foreign extension is kept and the right one added behind it, not put in its place.
    EXPECT_EQ(ResultFileName("/d/x.ire", FileOpType::Spectra), "/d/x.ire.spe");
    EXPECT_EQ(ResultFileName("/d/x", FileOpType::ImpulseResponses), "/d/x.ire");
}

// The first file has a valid weight, so the operation is already under way when the second one
// fails. The Yes has allowed the replacement by then, and still the old result must survive.
TEST_F(FileOperationsTest, BadWeightInTheSecondFileLeavesTheTargetByteForByte) {
    const std::string a = Spectrum("a.spe", 1, "[W=0.5]"), b = Spectrum("b.spe", 2, "[W=half]");
    WriteFileBytes(temp_ / "out.spe", "the old result");
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    EXPECT_FALSE(Run({a, b}, FileOpType::Spectra, PathOf("out.spe")));
    // The question about replacing the file is also a shown message, hence the look at the last
    // one.
    EXPECT_EQ(TakeMessages().back(), "'half' is not a valid floating point value");
    EXPECT_EQ(ReadFileBytes(temp_ / "out.spe"), "the old result");

    // An existing result is replaced only after a Yes.
    const std::string c = Spectrum("c.spe", 2, "");
    testing_hooks::SetMessageAnswers({MsgResult::No});
    EXPECT_FALSE(Run({a, c}, FileOpType::Spectra, PathOf("out.spe")));
    EXPECT_EQ(ReadFileBytes(temp_ / "out.spe"), "the old result");
}

TEST_F(FileOperationsTest, WindowCollectsFilesAndLogs) {
    Spectrum("a.spe", 1, "");
    Spectrum("b.spe", 2, "[W=0.5]");
    Impulse("c.ire", 1024, "MONO", 1, "");
    TFileOpForm form;
    form.Files->SetFolder(Folder());
    form.FormActivate();
    form.SpeedButton3Click();
    // The folder holds three files, but c.ire does not belong to the spectra the window starts
    // with.
    ASSERT_EQ(form.RzListBox1->count(), 2);
    form.SpeedButton3Click();  // listed files are not added twice
    EXPECT_EQ(form.RzListBox1->count(), 2);
    // Replaces the window's file dialog; the suggested name it receives is ignored.
    form.chooseResult = [this](const std::string&) { return PathOf("r"); };
    form.Button2Click();
    const std::string log = form.OpLog->toPlainText().toStdString();
    EXPECT_NE(log.find("Check a.spe"), std::string::npos);
    EXPECT_NE(log.find("Found custom Weight = 0.5"), std::string::npos);
    EXPECT_NE(log.find("Saved file"), std::string::npos);
    form.SpeedButton4Click();
    TakeMessages();
    form.FileTypeIre->setChecked(true);
    // An empty folder makes the add button find nothing, which must be told to the user and not
    // pass silently.
    std::filesystem::create_directory(temp_ / "empty");
    form.Files->SetFolder(PathOf("empty"));
    form.FormActivate();
    form.SpeedButton3Click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No files were found!"});
}

// In a Turkish locale the C library's toupper("ire") is "iRE" and tolower("IRE") "Ire".
TEST_F(FileOperationsTest, ImpulseFilesAreKnownInATurkishLocale) {
    TurkishLocale turkish;
    // Not each system has this locale installed, so the test is skipped there and does not fail.
    if (!turkish.active()) GTEST_SKIP() << "no Turkish locale";
    // One extension in each case: a comparison through the C library's case conversion would miss
    // one of them. The locale object lives until the end of the test, so the window below works
    // under it too.
    const std::string a = Impulse("a.ire", 1024, "MONO", 1, ""), b = Impulse("B.IRE", 1024, "MONO", 2, "");
    TakeMessages();
    EXPECT_TRUE(Run({a, b}, FileOpType::ImpulseResponses, PathOf("sum.ire"), FileOpKind::Sum));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(std::filesystem::exists(temp_ / "sum.ire"));

    TFileOpForm form;
    form.FileTypeIre->setChecked(true);
    form.Files->SetFolder(Folder());
    form.FormActivate();
    form.SpeedButton3Click();
    EXPECT_EQ(form.RzListBox1->count(), 3);  // a.ire, B.IRE and the sum
}

}  // namespace
}  // namespace velquor::test
