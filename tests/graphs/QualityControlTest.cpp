/*
 * Checks quality control in three stages: turning a frequency range into bins, loading the two
 * mask files, and judging a spectrum against them. The judge compares powers bin by bin, and a
 * range whose First lies above its Last judges nothing. Mask files are made by the fixture through
 * DataBank[3], and a failed load is recognised by its one message.
 */
#include "graphs/QualityControl.h"

#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "core/files/DataFileWriters.h"

namespace velquor {
namespace {

std::vector<ComplexValue> Flat(int size, double re) { return std::vector<ComplexValue>(size, ComplexValue{re, 0}); }

// Each row changes one bin of an otherwise flat spectrum. A value of 2 has power 4 and only
// touches the upper mask, so it passes; 2.01 has power 4.0401 and fails. The last row asks for
// bins up to 500 although the data end at 11: bin 11 is still judged, and the range must be cut
// there.
TEST(QualityControlJudge, Table) {
    struct Case {
        const char* name;
        int bin;       // the one data bin that differs
        double value;  // its real part (the rest lie at 1)
        QcBinRange bins;
        bool upper, lower;
    };
    // Data 1 everywhere; the upper mask lies at 2 (power 4), the lower at 0.5 (power 0.25).
    const Case cases[] = {
        {"inside the mask", 5, 1, {2, 9}, false, false},
        {"touching the upper mask passes", 5, 2, {2, 9}, false, false},
        {"touching the lower mask passes", 5, 0.5, {2, 9}, false, false},
        {"above the upper mask", 5, 2.01, {2, 9}, true, false},
        {"below the lower mask", 9, 0.1, {2, 9}, false, true},
        {"outside the range is never judged", 10, 9, {2, 9}, false, false},
        {"below the range either", 1, 0, {2, 9}, false, false},
        {"empty range", 5, 9, {5, 4}, false, false},
        {"range past the data", 11, 9, {2, 500}, true, false},
    };
    const auto upper = Flat(12, 2);
    const auto lower = Flat(12, 0.5);
    for (const Case& c : cases) {
        auto data = Flat(12, 1);
        data[c.bin].Re = c.value;
        const QcVerdict v = JudgeQualityControl(data, upper, lower, c.bins);
        EXPECT_EQ(v.Upper, c.upper) << c.name;
        EXPECT_EQ(v.Lower, c.lower) << c.name;
    }
    auto both = Flat(12, 1);
    // Power 25 exceeds 4 in bin 3, and power 0.01 falls below 0.25 in bin 4, so one spectrum sets
    // both flags.
    both[3] = {5, 0};
    both[4] = {0, 0.1};
    const QcVerdict v = JudgeQualityControl(both, upper, lower, {1, 11});
    EXPECT_TRUE(v.Upper && v.Lower);
    // The three trailing spaces belong to the text.
    EXPECT_EQ(QcVerdictText(v), "QC: BAD (Both)   ");
    EXPECT_EQ(QcVerdictText({true, false}), "QC: BAD (Upper)");
    EXPECT_EQ(QcVerdictText({false, true}), "QC: BAD (Lower)");
    EXPECT_EQ(QcVerdictText({}), "QC: OK");
}

class QualityControlFiles : public test::GraphsTest {
protected:
    // A mask of `values` elements at `rate`, each of magnitude `level`.
    std::string Mask(const std::string& name, int rate, int values, double level) {
        // DataBank[3] is reused by each call, so a mask has to be on disk before the next one is
        // made.
        for (int k = 0; k < values; ++k) DataBank[3][k] = {level, 0};
        const std::string file = (temp_ / name).string();
        // ASSERT_TRUE cannot be used here because the function returns a value; a failed save is
        // reported and the name is returned all the same.
        EXPECT_TRUE(SaveSpectrumFile(DataBank[3], std::string(20, ' '), 2, file, values * 16, rate, 16, 128, "MONO",
                                     "mask"));
        return file;
    }
};

TEST_F(QualityControlFiles, BinRangeStaysInsideTheTransform) {
    // At 48 kHz a bin is 48000 / 4096 = 11.72 Hz wide. 1000 Hz lies at 85.33, which gives bin 86,
    // and 90000 Hz is cut to the last bin.
    const QcBinRange r = QualityControlBins(1000, 90000, 4096);
    EXPECT_EQ(r.First, 86);
    EXPECT_EQ(r.Last, 2049);  // N/2 + 1
    // Swapped limits are not exchanged; they give an empty range.
    EXPECT_GT(QualityControlBins(2000, 1000, 4096).First, QualityControlBins(2000, 1000, 4096).Last);

    // A range wholly above half the rate (48 kHz) has no bins to judge: the
    // Nyquist bin, above its mask, does not make it fail.
    const QcBinRange above = QualityControlBins(30000, 40000, 4096);
    EXPECT_GT(above.First, above.Last);
    // 4098 elements make index 2049 valid. Its power of 25 would break the upper mask of 4 if that
    // bin were judged.
    auto data = Flat(4098, 1);
    data[2049] = {5, 0};
    EXPECT_FALSE(JudgeQualityControl(data, Flat(4098, 2), Flat(4098, 0.5), above).Upper);
    // 24000 / 11.72 = 2048, plus 1 gives 2049.
    EXPECT_EQ(QualityControlBins(24000, 40000, 4096).First, 2049);  // from half the rate itself: that bin
}

TEST_F(QualityControlFiles, MatchingMasksAreReadIntoTheirOwnBuffers) {
    // Braced initialisers are evaluated from left to right, so the two Mask calls cannot mix their
    // data in DataBank[3].
    QualityControl = {Mask("up.spe", 48000, 4097, 3), Mask("lo.spe", 48000, 4097, 0.25), 100, 90000};
    // A marker value that loading must leave alone.
    DataBank[4][10] = {7, 7};
    QcMasks masks;
    ASSERT_TRUE(LoadQualityControlMasks(QualityControl, masks));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(masks.Upper[10].Re, 3);
    // Index 4096 is the last of the 4097 elements, so the file was read to its end.
    EXPECT_EQ(masks.Lower[4096].Re, 0.25);
    EXPECT_EQ(masks.Bins.Last, 2049);
    EXPECT_EQ(DataBank[4][10].Re, 7);  // the scratch bank is not used
}

TEST_F(QualityControlFiles, EachFailureShowsOneMessage) {
    const std::string good = Mask("good.spe", 48000, 4097, 1);
    const std::string at441 = Mask("at441.spe", 44100, 4097, 1);
    const std::string zeroBits = Mask("zero.spe", 48000, 4097, 1);
    std::string bytes = test::ReadFileBytes(zeroBits);
    // The two bytes are cleared in the finished file, so everything else in it remains valid.
    bytes[34] = 0;  // bits per value
    bytes[35] = 0;
    test::WriteFileBytes(zeroBits, bytes);
    struct Case {
        QualityControlSettings settings;
        int order;
        std::string message;
    };
    // Each row breaks one condition. The good masks have 4097 values, which suits order 12, so
    // order 13 makes the same files fail on size.
    const Case cases[] = {
        {{good, good, 2000, 1000}, 12, "Please check frequency range. Quality Control disabled"},
        {{at441, good, 50, 20000}, 12, "File " + at441 + "\rSample rate wrong! Quality Control disabled"},
        {{good, at441, 50, 20000}, 12, "File " + at441 + "\rSample rate wrong! Quality Control disabled"},
        {{good, good, 50, 20000}, 13, "File: " + good + "\rFFT size wrong! Quality Control disabled"},
        {{zeroBits, good, 50, 20000}, 12, "File: " + zeroBits + "\rFFT size wrong! Quality Control disabled"},
        {{good, (temp_ / "none.spe").string(), 50, 20000}, 12,
         "File " + (temp_ / "none.spe").string() + " not found. Quality Control disabled"},
    };
    for (const Case& c : cases) {
        // Messages add up, so they are cleared before each case to make the exact comparison
        // possible.
        testing_hooks::ClearShownMessages();
        OrdineFFT = c.order;
        QcMasks masks;
        EXPECT_FALSE(LoadQualityControlMasks(c.settings, masks)) << c.message;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
    // The lower file is looked at only after the upper one passed.
    testing_hooks::ClearShownMessages();
    OrdineFFT = 12;
    QcMasks masks;
    // Both files are faulty here, so a second message would show that the lower one had been
    // opened.
    EXPECT_FALSE(LoadQualityControlMasks({at441, zeroBits, 50, 20000}, masks));
    EXPECT_EQ(Messages().size(), 1u);
}

}  // namespace
}  // namespace velquor
