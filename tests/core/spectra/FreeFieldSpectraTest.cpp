#include "core/spectra/FreeFieldSpectra.h"
#include "tests/core/spectra/SpectraFixture.h"

namespace velquor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Impulse response 1 peaks at 100 with 0.5; the reference peaks at 110 with 1.0.
class FreeFieldSpectra : public SpectraTest {
protected:
    void SetUp() override {
        SpectraTest::SetUp();
        ImpulseResponse1[100] = 0.5;
        IrPeak1 = 0.5;
        IrPeakIndex1 = 100;
        FreeFieldIrData[110] = 1.0;
        FreeFieldIr.Loaded = true;
        FreeFieldIr.PeakIndex = 110;
        FreeFieldIr.PeakValue = 1.0;
        for (int b = 0; b < DataBankCount; ++b) DataBank[b][3] = {7, 7};
    }
    static bool BanksUntouched() {
        for (int b = 0; b < DataBankCount; ++b)
            if (Bin(b, 3) != std::complex<double>(7, 7)) return false;
        return true;
    }
};

TEST_F(FreeFieldSpectra, AlignedReferenceCancelsAndIsScaledToTheResponse) {
    ImpulseResponse1[150] = 0.25;  // what the reference does not have
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 3, "Rectangular");
    // Difference: only sample 150 is left, weighted by its index.
    const std::vector<double> diff = TimeSignal(0);
    for (int m = 1; m <= N; ++m) ASSERT_NEAR(diff[m - 1], m == 60 ? 150 * 0.25 : 0, 1e-9) << m;
    // Reference: aligned on sample 100 and scaled to the response's peak.
    const std::vector<double> ref = TimeSignal(3);
    EXPECT_NEAR(ref[9], 0.5, 1e-12);  // element 10 = sample 100

    SubtractionIndexWeighting = false;
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 3, "Rectangular");
    EXPECT_NEAR(TimeSignal(0)[59], 0.25, 1e-12);
    SubtractionIndexWeighting = true;
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(FreeFieldSpectra, OffsetAndRangesAreBounded) {
    // The offset puts reference samples o + i past the end of FreeFieldIrData
    // from i = 150 on, and the range runs beyond the work array: samples
    // without a reference are not processed, the others still are.
    ImpulseResponse1[160] = 0.3;
    const int offset = FreeFieldIrElements - 10 - 150;
    SubtractionSpectra(-50, 100000, offset, 90, 200, 90, 200, 1, 2, "Rectangular");
    const std::vector<double> diff = TimeSignal(1);
    EXPECT_NEAR(diff[9], 100 * 0.5, 1e-9);  // sample 100, nothing to subtract there
    EXPECT_NEAR(diff[69], 0, 1e-9);         // sample 160 has no reference sample
    for (double v : TimeSignal(2)) ASSERT_EQ(v, 0);
}

TEST_F(FreeFieldSpectra, UnservableRequestsChangeNothingAndReportOnce) {
    struct Case { const char* what; void (*spoil)(); const char* text; };
    const Case cases[] = {
        {"no reference", [] { FreeFieldIr.Loaded = false; }, "no free-field reference is loaded"},
        {"zero reference peak", [] { FreeFieldIr.PeakValue = 0; }, "zero peak"},
        {"zero response peak", [] { IrPeak1 = 0; }, "zero peak"},
    };
    for (const Case& c : cases) {
        SetUp();
        testing_hooks::ClearShownMessages();
        c.spoil();
        for (int i = 0; i < 3; ++i) SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 3, "Rectangular");
        EXPECT_TRUE(BanksUntouched()) << c.what;
        ASSERT_EQ(Messages().size(), 1u) << c.what;
        EXPECT_THAT(Messages()[0], HasSubstr(c.text)) << c.what;
        ResetSelectionSpectra();
    }
}

TEST_F(FreeFieldSpectra, ReportReturnsAfterASuccess) {
    FreeFieldIr.Loaded = false;
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 3, "Rectangular");
    FreeFieldIr.Loaded = true;
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 3, "Rectangular");
    FreeFieldIr.Loaded = false;
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 3, "Rectangular");
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(FreeFieldSpectra, BanksOutsideTheDataBanksAreRefused) {
    int minimized = 0, restored = 0;
    PluginHostDouble pluginHost;
    pluginHost.minimizePluginForms = [&] { ++minimized; };
    pluginHost.restorePluginForms = [&] { ++restored; };
    SetPluginHost(&pluginHost);
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, -1, -1, "Rectangular");
    SubtractionSpectra(0, 4096, 0, 90, 200, 90, 200, 0, 5, "Rectangular");
    TransmissionSpectra(90, 200, 90, 200, 5, 1, "Rectangular");
    TransmissionSpectra(90, 200, 90, 200, 5, 1, "Rectangular");
    EXPECT_TRUE(BanksUntouched());
    EXPECT_THAT(Messages(),
                ElementsAre("Subtraction spectra not computed: destination banks -1 and -1 must lie in 0..4",
                            "Subtraction spectra not computed: destination banks 0 and 5 must lie in 0..4",
                            "Transmission spectra not computed: destination banks 5 and 1 must lie in 0..4"));
    EXPECT_EQ(minimized, 3);  // plug-in windows step aside for each box
    EXPECT_EQ(restored, 3);
}

TEST_F(FreeFieldSpectra, TransmissionTransformsResponseAndUnalignedReference) {
    TransmissionSpectra(95, 200, 105, 300, 1, 2, "Rectangular");
    EXPECT_NEAR(TimeSignal(1)[4], 0.5, 1e-12);  // sample 100 of the response at element 5
    EXPECT_NEAR(TimeSignal(2)[4], 1.0, 1e-12);  // sample 110 of the reference, unscaled
}

}  // namespace
}  // namespace velquor::test
