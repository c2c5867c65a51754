// Loading the free-field reference from "<none>", missing, .ire, .wav and .tim files.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/DataFileWriters.h"
#include "core/files/FreeFieldReference.h"
#include "tests/core/files/DataFileTestSupport.h"
#include "tests/support/TurkishLocale.h"

namespace velquor::test {
namespace {

class FreeFieldReferenceTest : public DataFilesTest {
protected:
    // A correlation .tim of n samples: small values with a peak at peakAt.
    std::string TimFile(const std::string& name, std::uint16_t kind, int n, int peakAt, float peak) {
        Bytes b = TimHeader(kind, 0.0208333f, n);
        for (int i = 0; i < n; ++i) b.F32(i == peakAt ? peak : 0.001f * (i % 10));
        return Write(name, b.str() + std::string(140, ' '));
    }
    // A stereo .ire at 48 kHz without trailer: channel 1 is 1, 2, .., n; channel 2 -1000.
    std::string StereoIre(const std::string& name, int n) {
        Bytes b = WavHeader(n * 10, 48000, 2, 20, 80);
        for (int i = 0; i < n; ++i) b.Ext(1.0L + i);
        for (int i = 0; i < n; ++i) b.Ext(-1000.0L);
        return Write(name, b.str());
    }
    void LoadAReference() {
        LoadFreeFieldReference(TimFile("first.tim", 1, 8192, 100, 0.5f));
        ASSERT_TRUE(FreeFieldIr.Loaded);
    }
};

TEST_F(FreeFieldReferenceTest, NoneOrAnEmptyNameChangesNothing) {
    LoadAReference();
    LoadFreeFieldReference("<none>");
    LoadFreeFieldReference("");
    EXPECT_TRUE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIr.Points, 8192);
    EXPECT_EQ(FreeFieldIrData[100], 0.5L);
}

// A file that gives no reference clears the record; only a missing file
// clears the samples too (a refused or unsuitable file leaves memory untouched).
TEST_F(FreeFieldReferenceTest, AFileThatGivesNoReferenceClearsTheRecord) {
    struct Case {
        const char* what;
        std::function<std::string()> file;
        bool samplesKept;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"missing", [&] { return PathOf("gone.ire"); }, false, {}},
        {"wav", [&] { return Write("ref.wav", WavHeader(4, 48000, 1, 2, 16).Zeros(4).str()); }, true, {}},
        {"refused", [&] { return Write("bad.tim", TimHeader(1, 0.0f, 4).Zeros(16).str()); }, true,
         {"Not a valid file\r" + PathOf("bad.tim")}},
    };
    for (const Case& c : cases) {
        LoadAReference();
        LoadFreeFieldReference(c.file());
        EXPECT_FALSE(FreeFieldIr.Loaded) << c.what;
        EXPECT_EQ(FreeFieldIr.FileName, "") << c.what;
        EXPECT_EQ(FreeFieldIr.Points, 0) << c.what;
        EXPECT_EQ(FreeFieldIr.PeakValue, 0) << c.what;
        EXPECT_EQ(FreeFieldIrData[100], c.samplesKept ? 0.5L : 0.0L) << c.what;
        EXPECT_EQ(TakeMessages(), c.messages) << c.what;
    }
}

// What each kind of reference file sets: points, rate, selection and peak.
TEST_F(FreeFieldReferenceTest, EachKindOfFileSetsPointsSelectionAndPeak) {
    struct Case {
        const char* what;
        std::function<std::string()> file;
        int points, rate, selStart, selEnd, peakIndex;
        Extended peakValue;
    };
    const Case cases[] = {
        // Peaks at the last two indexes lie outside the search over 1..Points - 2.
        {"correlation tim",
         [&] {
             Bytes b = TimHeader(1, 0.0226757f, 4096);
             for (int i = 0; i < 4096; ++i) b.F32(i >= 4095 ? 9.0f : i == 0 ? 8.0f : i == 4094 ? -0.75f : 0.25f);
             return Write("ref.TIM", b.str());
         },
         4096, 44100, 0, 4096, 4094, 0.75L},
        {"ire with selection A in its trailer",
         [&] {
             for (int i = 0; i < 2048; ++i) ImpulseResponse1[i] = i == 700 ? -3.0L : 0.5L;
             IrSelectionA = {500, 1500, true};
             EXPECT_TRUE(SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, PathOf("ref.ire"), 2048, 96000, "MONO", ""));
             return PathOf("ref.ire");
         },
         2048, 96000, 500, 1500, 700, 3.0L},
        // Without a trailer everything is selected; of a stereo file channel 1 is kept.
        // 98: the last index searched, Points - 2.
        {"stereo ire without trailer", [&] { return StereoIre("st.ire", 100); }, 100, 48000, 0, 100, 98, 99.0L},
        // An odd length keeps its last sample although the reader halves its count.
        {"stereo ire of odd length", [&] { return StereoIre("odd.ire", 101); }, 101, 48000, 0, 101, 99, 100.0L},
    };
    for (const Case& c : cases) {
        LoadAReference();
        const std::string path = c.file();
        LoadFreeFieldReference(path);
        EXPECT_TRUE(FreeFieldIr.Loaded) << c.what;
        EXPECT_EQ(FreeFieldIr.FileName, path) << c.what;
        EXPECT_EQ(FreeFieldIr.Points, c.points) << c.what;
        EXPECT_EQ(FreeFieldIr.SampleRate, c.rate) << c.what;
        EXPECT_EQ(FreeFieldIr.SelStart, c.selStart) << c.what;
        EXPECT_EQ(FreeFieldIr.SelEnd, c.selEnd) << c.what;
        EXPECT_EQ(FreeFieldIr.PeakIndex, c.peakIndex) << c.what;
        EXPECT_EQ(FreeFieldIr.PeakValue, c.peakValue) << c.what;
        EXPECT_NE(FreeFieldIrData[c.points - 1], 0) << c.what << ": the last sample is kept";
        for (int i = c.points; i <= 8192; ++i)  // the longer first reference is gone
            ASSERT_EQ(FreeFieldIrData[i], 0) << c.what << " element " << i;
        EXPECT_TRUE(TakeMessages().empty()) << c.what;
    }
}

TEST_F(FreeFieldReferenceTest, ScopeKindTimGoesIntoTheReferenceNotTheRecording) {
    ScopeData[5] = 123;
    LoadFreeFieldReference(TimFile("scope.tim", 0, 100, 5, -2.0f));
    EXPECT_TRUE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIrData[5], -2.0L);
    EXPECT_EQ(ScopeData[5], 123);
    EXPECT_EQ(FreeFieldIr.PeakIndex, 5);
}

// In a Turkish locale the C library upper-cases "ire" to "iRE" and "tim" to "TiM".
TEST_F(FreeFieldReferenceTest, ExtensionsAreKnownInATurkishLocale) {
    TurkishLocale turkish;
    if (!turkish.active()) GTEST_SKIP() << "no Turkish locale";
    for (int i = 0; i < 64; ++i) ImpulseResponse1[i] = i == 9 ? 2.0L : 0.0L;
    ASSERT_TRUE(SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, PathOf("ref.ire"), 64, 48000, "MONO", ""));
    for (const std::string& path : {PathOf("ref.ire"), TimFile("ref.tim", 1, 100, 5, -2.0f)}) {
        LoadFreeFieldReference(path);
        EXPECT_TRUE(FreeFieldIr.Loaded) << path;
    }
}

}  // namespace
}  // namespace velquor::test
