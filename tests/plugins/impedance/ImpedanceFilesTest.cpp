// Calibration, impedance and configuration files, hostile ones included,
// and the small text routines of typed numbers.

#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "plugins/impedance/ImpedanceConfiguration.h"
#include "plugins/impedance/ImpedanceFiles.h"
#include "tests/plugins/impedance/JigChannels.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

using namespace ombrix;

// Binary mode keeps every byte as stored, carriage returns and zeros included, which the byte
// comparisons need. A file that cannot be opened gives an empty string, so two failed reads would
// compare equal; that is why callers assert the write first.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line reads it. An existing file is truncated, which lets one name serve a whole table of cases.
void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class ImpedanceFilesTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Fills every curve with finite values that tell curve and index apart: Curves[4][32768] holds
// 32768 * 0.25 + 4 = 8196 as its real part. The imaginary parts are mostly fractions without a
// finite binary form, so a loss of precision on the way through a file shows up. Calibrated is
// left as constructed.
ProbeCalibration PatternedCalibration() {
    ProbeCalibration c;
    for (int i = 0; i < CalibrationSizes; ++i)
        for (std::size_t k = 0; k < c.Curves[i].size(); ++k) c.Curves[i][k] = {k * 0.25 + i, -1.0 / (k + 1)};
    return c;
}

// Goes from memory to a file, into a second object and out to a second file. Comparing the two
// files covers every stored value at once, so just a few entries are checked one by one.
TEST_F(ImpedanceFilesTest, CalFileRoundTripIsByteIdenticalAndKeepsUpperEntries) {
    const ProbeCalibration written = PatternedCalibration();
    ASSERT_TRUE(WriteCalFile(dir / "a.cal", 48000, written));
    EXPECT_EQ(std::filesystem::file_size(dir / "a.cal"), CalFileBytes);

    ProbeCalibration read;
    // The 8192 curve is stored as N/2 + 1 = 4097 points, elements 0 to 4096. Element 4103 lies
    // past them, so this marker must outlive the read: the reader may overwrite stored points but
    // must not clear or resize the curve.
    read.Curves[1][4096 + 7] = {42, 42};  // above N/2 of the 8192 curve: not in the file
    std::string message;
    ASSERT_EQ(ReadCalFile(dir / "a.cal", 48000, read, message), CalFileStatus::Loaded);
    EXPECT_TRUE(read.Calibrated);
    // Element 32768 is the last stored point of the largest curve, so a match here shows that the
    // reader kept in step up to the end of the file.
    EXPECT_EQ(read.Curves[4][32768].Re, written.Curves[4][32768].Re);
    EXPECT_EQ(read.Curves[1][4096 + 7].Re, 42);
    ASSERT_TRUE(WriteCalFile(dir / "b.cal", 48000, read));
    EXPECT_EQ(ReadAll(dir / "a.cal"), ReadAll(dir / "b.cal"));
}

// Every refused file must leave the caller's calibration as it was, whatever the reason and
// however far into the file the reader got.
TEST_F(ImpedanceFilesTest, RefusedCalFilesChangeNothing) {
    ASSERT_TRUE(WriteCalFile(dir / "slow.cal", 44100, PatternedCalibration()));
    const std::string whole = ReadAll(dir / "slow.cal");
    // Both of these still carry the 44100 rate of the whole file, yet the table expects
    // NotRecognized. The length therefore has to be judged before the rate, and it must match
    // exactly: three bytes less cuts into the last value, and a single extra byte is refused too.
    WriteText(dir / "short.cal", whole.substr(0, whole.size() - 3));
    WriteText(dir / "long.cal", whole + "x");
    WriteText(dir / "empty.cal", "");
    // The right rate, but one value of the 16384 curve is a NaN or an infinity.
    const std::size_t firstOf16384 = 4 + 4 + 16 * 2049 + 4 + 16 * 4097 + 4;
    std::string nan = whole, inf = whole;
    // The rate is the first four bytes, low byte first: 0xBB80 is 48000. The explicit length 4
    // matters, because a plain literal would end at its first zero byte and the replacement would
    // shorten the file, which would then fail for its length instead.
    nan.replace(0, 4, std::string("\x80\xbb\x00\x00", 4));
    inf.replace(0, 4, std::string("\x80\xbb\x00\x00", 4));
    // A point takes 16 bytes, the real part and then the imaginary one. Point 3 starts 48 bytes
    // into the curve, so the NaN replaces its real part and the infinity, 8 bytes later, its
    // imaginary part. Both halves have to be checked, and both report the same point.
    nan.replace(firstOf16384 + 16 * 3, 8, std::string("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8));
    inf.replace(firstOf16384 + 16 * 3 + 8, 8, std::string("\x00\x00\x00\x00\x00\x00\xf0\xff", 8));
    WriteText(dir / "nan.cal", nan);
    WriteText(dir / "inf.cal", inf);
    struct Case { const char* file; CalFileStatus status; const char* message; };
    const Case cases[] = {
        {"slow.cal", CalFileStatus::RateMismatch, "Calibration file sample rate must be 48000 Hz!"},
        {"short.cal", CalFileStatus::NotRecognized, "The file format is not recognized"},
        {"long.cal", CalFileStatus::NotRecognized, "The file format is not recognized"},
        {"empty.cal", CalFileStatus::NotRecognized, "The file format is not recognized"},
        {"missing.cal", CalFileStatus::CannotOpen, nullptr},
        {"nan.cal", CalFileStatus::NotRecognized,
         "The calibration file holds a value that is not a number (N = 16384, point 3)"},
        {"inf.cal", CalFileStatus::NotRecognized,
         "The calibration file holds a value that is not a number (N = 16384, point 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ProbeCalibration cal;
        std::string message;
        EXPECT_EQ(ReadCalFile(dir / c.file, 48000, cal, message), c.status);
        // A null message in the table means that the text is not compared for that case.
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_FALSE(cal.Calibrated);
        // The first curve comes before the bad value of the 16384 curve. A reader that stored
        // points as it went would already have put 0 + 5 * 0.25 = 1.25 here when it met the NaN.
        EXPECT_EQ(cal.Curves[0][5].Re, 0);
    }
}

TEST_F(ImpedanceFilesTest, ImpedanceFileRoundTrip) {
    Curve curve(CurveElements);
    // Data runs from bin 1 to N/2 = 4096. The values have long decimal expansions and are compared
    // below without tolerance, so the text must carry enough digits to restore each double.
    for (int k = 1; k <= 4096; ++k) curve[k] = {6 + k * 0.001, -0.5 + 1.0 / k};
    ASSERT_TRUE(WriteImpedanceFile(dir / "z.txt", 48000, 8192, curve));
    const auto loaded = ReadImpedanceFile(dir / "z.txt");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->SampleRate, 48000);
    EXPECT_EQ(loaded->FftSize, 8192);
    for (int k : {1, 2, 1000, 4096}) {
        EXPECT_EQ(loaded->Values[k].Re, curve[k].Re) << k;
        EXPECT_EQ(loaded->Values[k].Im, curve[k].Im) << k;
    }
    // The first element past N/2 is not in the file and must read as zero.
    EXPECT_EQ(loaded->Values[4097].Re, 0);
}

// A process whose C++ locale groups thousands must still write plain numbers:
// a rate of "48.000" reads back as 48 Hz and a size of "8.192" as no size.
TEST_F(ImpedanceFilesTest, ImpedanceFileKeepsPlainNumbersUnderADecimalComma) {
    Curve curve(CurveElements);
    for (int k = 1; k <= 4096; ++k) curve[k] = {6 + k * 0.001, -0.5 + 1.0 / k};
    {
        // The block ends the comma locale before the file is read, so the checks below concern
        // what was written and not how the reader copes with commas.
        CommaLocale comma;
        ASSERT_TRUE(WriteImpedanceFile(dir / "z.txt", 48000, 8192, curve));
    }
    std::istringstream text(ReadAll(dir / "z.txt"));
    std::string line;
    std::getline(text, line);
    std::getline(text, line);
    // The space after the number is part of the check: it rules out extra digits, separators or
    // decimals behind the 48000.
    EXPECT_EQ(line.substr(0, 6), "48000 ");
    std::getline(text, line);
    EXPECT_EQ(line.substr(0, 5), "8192 ");
    std::getline(text, line);
    std::getline(text, line);
    EXPECT_EQ(line.substr(0, 9), "5.859375 ");  // bin 1 at 48000 / 8192 Hz
    const auto loaded = ReadImpedanceFile(dir / "z.txt");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->SampleRate, 48000);
    EXPECT_EQ(loaded->FftSize, 8192);
    EXPECT_EQ(loaded->Values[4096].Re, curve[4096].Re);
}

// Measured impedances whose shortest text, read as an 80-bit number and then
// rounded to a double, lands one step off (found with numpy's longdouble).
TEST_F(ImpedanceFilesTest, CurveValuesComeBackBitForBit) {
    const double values[] = {6.006315282544056, 37.22430811445901, -24412.41959893485, -2620.683839350065};
    Curve curve(CurveElements);
    for (int k = 1; k <= 4; ++k) curve[k] = {values[k - 1], -values[4 - k]};
    ASSERT_TRUE(WriteImpedanceFile(dir / "z.txt", 48000, 4096, curve));
    const auto loaded = ReadImpedanceFile(dir / "z.txt");
    ASSERT_TRUE(loaded);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(loaded->Values[k].Re, curve[k].Re) << k;
        EXPECT_EQ(loaded->Values[k].Im, curve[k].Im) << k;
    }
}

TEST_F(ImpedanceFilesTest, HostileImpedanceFilesAreRefusedWhole) {
    // The "blank lines" case accepts this same head, so the cases that add one bad line to it are
    // refused for that line alone.
    const std::string head = "curve\n48000 Hz\n4096 points\nf a b re im\n";
    struct Case { const char* name; std::string text; bool accepted; };
    const Case cases[] = {
        {"huge size", "curve\n48000 Hz\n1000000000 points\nf\n100 0 0 1 2\n", false},
        {"size not a power of 2", "curve\n48000 Hz\n5000 points\nf\n100 0 0 1 2\n", false},
        {"rate 0", "curve\n0 Hz\n4096 points\nf\n100 0 0 1 2\n", false},
        {"rate not whole", "curve\n48000.5 Hz\n4096 points\nf\n", false},
        {"NaN", head + "100 0 0 NAN 2\n", false},
        {"beyond a double", head + "100 0 0 1e400 2\n", false},
        {"frequency beyond a double", head + "-1e4000 0 0 1 2\n", false},
        {"four numbers", head + "100 0 0 1\n", false},
        {"letters", head + "100 0 0 1 x\n", false},
        {"three lines", "curve\n48000\n4096\n", false},
        {"blank lines", head + "\n100 0 0 1 2\n   \n", true},
        {"comma decimals, CRLF", "c\r\n48000 Hz\r\n4096\r\nf\r\n117,1875 0 0 8,5 -0,25\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(dir / "h.txt", c.text);
        EXPECT_EQ(ReadImpedanceFile(dir / "h.txt").has_value(), c.accepted);
    }
    // Reads what the loop wrote last, so the comma case has to stay at the end of the table.
    const auto comma = ReadImpedanceFile(dir / "h.txt");
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->Values[10].Re, 8.5);  // 117.1875 Hz is bin 10 at 11.71875 Hz
    EXPECT_EQ(comma->Values[10].Im, -0.25);
}

TEST_F(ImpedanceFilesTest, OutOfRangeFrequenciesLandOnBinOneAndLaterLinesWin) {
    // Bins are 48000 / 4096 = 11.71875 Hz apart and end at 24000 Hz. The lines at 0 Hz and 30000
    // Hz fall outside, go to bin 1 in turn, and the third line, which belongs there, replaces
    // them: 1, then 2, then 3.
    WriteText(dir / "r.txt", "c\n48000\n4096\nf\n0 0 0 1 1\n30000 0 0 2 2\n11.71875 0 0 3 3\n");
    const auto loaded = ReadImpedanceFile(dir / "r.txt");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Values[1].Re, 3);
    // Bin 2048 is the top one. It stays empty because 30000 Hz is not clamped to the nearest end.
    EXPECT_EQ(loaded->Values[2048].Re, 0);
}

TEST_F(ImpedanceFilesTest, TextRoutines) {
    EXPECT_EQ(CheckNumberField("8,5", "Re").Value, 8.5L);
    EXPECT_EQ(CheckNumberField("8,5", "Re").Cleaned, "8.5");
    // Empty input and unreadable input fail with different messages: the first names the field,
    // the second quotes the text after its commas have become points.
    const NumberCheck empty = CheckNumberField("", "Calibration Resistor");
    EXPECT_FALSE(empty.Ok);
    EXPECT_EQ(empty.Message, "Please enter a valid value\rField: Calibration Resistor");
    EXPECT_EQ(empty.Cleaned, "-9999999999");
    const NumberCheck bad = CheckNumberField("1,2,3", "Sd");
    EXPECT_FALSE(bad.Ok);
    EXPECT_EQ(bad.Message, "Please enter a valid value [1.2.3]");
    EXPECT_EQ(bad.Value, NotSet);

    EXPECT_EQ(FirstWord("48000 Hz rate"), "48000");
    EXPECT_EQ(FirstWord("4096"), "4096");
    EXPECT_EQ(FirstWord(""), "");
    EXPECT_EQ(FileNameOfPath("C:\\data\\woofer.txt"), "woofer.txt");
    EXPECT_EQ(FileNameOfPath("/home/u/tweeter.txt"), "tweeter.txt");
    EXPECT_EQ(FileNameOfPath("plain.txt"), "plain.txt");
    Extended v[5];
    std::string words[5];
    // A run of spaces counts as one separator, and a comma inside a number is a decimal sign, not
    // a separator.
    ASSERT_TRUE(ParseFiveNumbers("1,5   2 3.25 -4 5e-3", v, words));
    EXPECT_EQ(v[0], 1.5L);
    EXPECT_EQ(v[3], -4);
    EXPECT_EQ(v[4], 5e-3L);
}

TEST_F(ImpedanceFilesTest, ConfigurationRoundTripAndDefaults) {
    ImpedanceConfiguration c;
    c.CalibrationResistor = 7.25, c.PartitiveResistor = 470, c.FFTBox = 3, c.PlotPhase = false, c.ViewData = 2;
    c.ConfMode = 1, c.MaxFreqSpin = 15500, c.Re = 5.6, c.Sd = 130, c.Ma = 12, c.TSComputMode = 1;
    ASSERT_TRUE(WriteImpedanceConfiguration(dir / "conf.ini", c));
    const ImpedanceConfiguration r = ReadImpedanceConfiguration(dir / "conf.ini");
    EXPECT_EQ(r.CalibrationResistor, 7.25L);
    EXPECT_EQ(r.PartitiveResistor, 470);
    EXPECT_EQ(r.FFTBox, 3);
    EXPECT_FALSE(r.PlotPhase);
    EXPECT_EQ(r.ConfMode, 1);
    EXPECT_EQ(r.MaxFreqSpin, 15500);
    // The field was assigned the double 5.6 but must come back as the extended 5.6. That works
    // when the file holds the short text; the double's full digits would read back as a slightly
    // different extended number.
    EXPECT_EQ(r.Re, 5.6L);
    // Vt was not assigned, so the mark for an unset value has to pass through the file as well.
    EXPECT_EQ(r.Vt, NotSet);
    EXPECT_EQ(r.TSComputMode, 1);
    const std::string text = ReadAll(dir / "conf.ini");
    EXPECT_NE(text.find("[Velquor - Impedance Plugin Configuration File]"), std::string::npos);
    EXPECT_NE(text.find("PlotPhase=0"), std::string::npos);

    // Keys that are absent take their defaults, here 48 and 20, and text that is no integer gives
    // 0 for FFTBox without spoiling the other keys.
    WriteText(dir / "comma.ini", "[Impedance]\nCalibrationResistor=8,5\nFFTBox=nonsense\n");
    const ImpedanceConfiguration d = ReadImpedanceConfiguration(dir / "comma.ini");
    EXPECT_EQ(d.CalibrationResistor, 8.5L);
    EXPECT_EQ(d.FFTBox, 0);
    EXPECT_EQ(d.RangeImp, 48);
    EXPECT_EQ(d.FreqGetRe, 20);
}

}  // namespace
}  // namespace velquor::test
