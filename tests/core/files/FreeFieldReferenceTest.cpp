// Loading the free-field reference from "<none>", missing, .ire, .wav and .tim files.
#include <gtest/gtest.h>

#include "core/files/DataFileWriters.h"
#include "core/files/FreeFieldReference.h"
#include "tests/core/files/DataFileTestSupport.h"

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

TEST_F(FreeFieldReferenceTest, AMissingFileClearsTheReferenceAndItsSamples) {
    LoadAReference();
    LoadFreeFieldReference(PathOf("gone.ire"));
    EXPECT_FALSE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIr.FileName, "");
    EXPECT_EQ(FreeFieldIr.Points, 0);
    EXPECT_EQ(FreeFieldIr.PeakValue, 0);
    EXPECT_EQ(FreeFieldIrData[100], 0);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FreeFieldReferenceTest, AWavFileClearsTheRecordButKeepsTheSamples) {
    LoadAReference();
    LoadFreeFieldReference(Write("ref.wav", WavHeader(4, 48000, 1, 2, 16).Zeros(4).str()));
    EXPECT_FALSE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIr.Points, 0);
    EXPECT_EQ(FreeFieldIrData[100], 0.5L);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FreeFieldReferenceTest, CorrelationTimSetsPointsSelectionAndPeak) {
    LoadAReference();
    // Peaks at the last two indexes lie outside the search over 1..Points - 2.
    Bytes b = TimHeader(1, 0.0226757f, 4096);
    for (int i = 0; i < 4096; ++i) b.F32(i >= 4095 ? 9.0f : i == 0 ? 8.0f : i == 4094 ? -0.75f : 0.25f);
    const auto path = Write("ref.TIM", b.str());
    LoadFreeFieldReference(path);
    EXPECT_TRUE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIr.FileName, path);
    EXPECT_EQ(FreeFieldIr.Points, 4096);
    EXPECT_EQ(FreeFieldIr.SampleRate, 44100);
    EXPECT_EQ(FreeFieldIr.SelStart, 0);
    EXPECT_EQ(FreeFieldIr.SelEnd, 4096);
    EXPECT_EQ(FreeFieldIr.PeakIndex, 4094);
    EXPECT_EQ(FreeFieldIr.PeakValue, 0.75L);
    EXPECT_EQ(FreeFieldIrData[4096], 0);  // the longer old reference is gone
    EXPECT_EQ(FreeFieldIrData[4097], 0);
}

TEST_F(FreeFieldReferenceTest, ScopeKindTimGoesIntoTheReferenceNotTheRecording) {
    ScopeData[5] = 123;
    LoadFreeFieldReference(TimFile("scope.tim", 0, 100, 5, -2.0f));
    EXPECT_TRUE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIrData[5], -2.0L);
    EXPECT_EQ(ScopeData[5], 123);
    EXPECT_EQ(FreeFieldIr.PeakIndex, 5);
}

TEST_F(FreeFieldReferenceTest, IreTakesSelectionAFromItsTrailer) {
    for (int i = 0; i < 2048; ++i) ImpulseResponse1[i] = i == 700 ? -3.0L : 0.5L;
    IrSelectionA = {500, 1500, true};
    ASSERT_TRUE(SaveImpulseFile(ImpulseResponse1, ImpulseResponse2, PathOf("ref.ire"), 2048, 96000, "MONO", ""));
    LoadFreeFieldReference(PathOf("ref.ire"));
    EXPECT_TRUE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIr.Points, 2048);
    EXPECT_EQ(FreeFieldIr.SampleRate, 96000);
    EXPECT_EQ(FreeFieldIr.SelStart, 500);
    EXPECT_EQ(FreeFieldIr.SelEnd, 1500);
    EXPECT_EQ(FreeFieldIr.PeakIndex, 700);
    EXPECT_EQ(FreeFieldIr.PeakValue, 3.0L);
}

TEST_F(FreeFieldReferenceTest, IreWithoutTrailerSelectsEverythingAndStereoKeepsChannelOne) {
    Bytes b = WavHeader(100 * 10, 48000, 2, 20, 80);
    for (int i = 0; i < 100; ++i) b.Ext(1.0L + i);
    for (int i = 0; i < 100; ++i) b.Ext(-1000.0L);
    LoadFreeFieldReference(Write("st.ire", b.str()));
    EXPECT_TRUE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIr.Points, 100);
    EXPECT_EQ(FreeFieldIr.SelStart, 0);
    EXPECT_EQ(FreeFieldIr.SelEnd, 100);
    EXPECT_EQ(FreeFieldIrData[99], 100.0L);
    EXPECT_EQ(FreeFieldIr.PeakIndex, 98);  // the last index searched: Points - 2
    EXPECT_EQ(FreeFieldIr.PeakValue, 99.0L);
}

TEST_F(FreeFieldReferenceTest, ARefusedFileClearsTheRecordAndKeepsTheSamples) {
    LoadAReference();
    LoadFreeFieldReference(Write("bad.tim", TimHeader(1, 0.0f, 4).Zeros(16).str()));
    EXPECT_FALSE(FreeFieldIr.Loaded);
    EXPECT_EQ(FreeFieldIrData[100], 0.5L);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Not a valid file\r" + PathOf("bad.tim")});
}

}  // namespace
}  // namespace velquor::test
