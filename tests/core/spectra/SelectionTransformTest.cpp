#include <numbers>

#include "core/scales/BinDisplayValue.h"
#include "tests/core/spectra/SpectraFixture.h"

namespace velquor::test {
namespace {

using SelectionTransform = SpectraTest;
constexpr double Pi = std::numbers::pi;

// A cosine of exactly `cycles` periods over the N samples after `start`.
void BinCentredCosine(ImpulseResponseData& ir, int start, int cycles, double amplitude) {
    for (int m = 0; m < 1024; ++m) ir[start + 1 + m] = amplitude * std::cos(2 * Pi * cycles * m / 1024);
}

TEST_F(SelectionTransform, BinCentredSineGivesOneBinOfItsAmplitude) {
    const int start = 100, cycles = 37;
    BinCentredCosine(ImpulseResponse1, start, cycles, 0.75);
    ImpulseResponse1[start] = 5;  // element 0: outside the transform
    IrSelectionA = {start, start + N, true, 0, 0};
    ComputeSelectionSpectra(nullptr);

    Spectrum_ViewState module;
    module.YAxis = YAxisMagnitude;
    module.YScale = YScaleModuleLin;
    for (int k = 1; k <= N / 2 + 1; ++k) {
        const double shown = static_cast<double>(BinDisplayValue(4, DataBank[1][k], module, N, 0));
        // Rounding of a 1024-point transform stays far below 1e-9.
        EXPECT_NEAR(shown, k == cycles + 1 ? 0.75 : 0.0, 1e-9) << "element " << k;
    }
    EXPECT_NEAR(Bin(1, N - cycles + 1).real(), 0.75 * N / 2, 1e-9);  // the mirror
}

TEST_F(SelectionTransform, ShortSelectionIsZeroPaddedAndLongOneCut) {
    for (int i = 0; i < 3000; ++i) ImpulseResponse1[i] = i;
    IrSelectionA = {200, 209, true, 0, 0};  // ten samples
    ComputeSelectionSpectra(nullptr);
    const std::vector<double> a = TimeSignal(1);
    for (int m = 1; m <= 9; ++m) EXPECT_NEAR(a[m - 1], 200 + m, 1e-9) << m;  // samples s + 1..s + 9
    for (int m = 10; m <= N; ++m) ASSERT_NEAR(a[m - 1], 0, 1e-9) << m;

    // Longer than the transform: samples s + 1..s + N are used, nothing past element N + 1 is written.
    DataBank[1][N + 2] = {-1, -1};
    IrSelectionA = {100, 2999, true, 0, 0};
    ComputeSelectionSpectra(nullptr);
    const std::vector<double> b = TimeSignal(1);
    EXPECT_NEAR(b[0], 101, 1e-9);
    EXPECT_NEAR(b[N - 1], 100 + N, 1e-9);
    EXPECT_EQ(DataBank[1][N + 1].Re, 0);
    EXPECT_EQ(DataBank[1][N + 2].Re, -1);
}

TEST_F(SelectionTransform, SelectionsReadTheirChannel) {
    ImpulseResponse1[53] = 1;
    ImpulseResponse2[53] = 2;
    IrSelectionA = {50, 60, true, 1, 0};  // channel 2
    IrSelectionB = {50, 60, true, 0, 0};  // channel 1
    PcmInChannels = 2;
    ScopeData[2 * 53] = 3;      // channel 1 of frame 53
    ScopeData[2 * 53 + 1] = 4;  // channel 2
    ScopeSelection = {50, 60, true, 1, 0};
    ComputeSelectionSpectra(nullptr);
    EXPECT_NEAR(TimeSignal(1)[2], 2, 1e-12);
    EXPECT_NEAR(TimeSignal(2)[2], 1, 1e-12);
    EXPECT_NEAR(TimeSignal(0)[2], 4, 1e-12);

    ScopeSelection.Channel = 0;
    ComputeSelectionSpectra(nullptr);
    EXPECT_NEAR(TimeSignal(0)[2], 3, 1e-12);

    PcmInChannels = 1;  // mono: sample i at position i, whatever the channel
    ScopeData[53] = 6;
    ScopeSelection.Channel = 1;
    ComputeSelectionSpectra(nullptr);
    EXPECT_NEAR(TimeSignal(0)[2], 6, 1e-12);
}

TEST_F(SelectionTransform, AbsentSelections) {
    DataBank[0][5] = {9, 9};
    DataBank[1][5] = {9, 9};
    DataBank[1][N + 2] = {9, 9};
    IrSelectionA = {10, 20, false, 0, 0};
    ComputeSelectionSpectra(nullptr);
    EXPECT_EQ(Bin(0, 5), std::complex<double>(9, 9));  // the Scope spectrum stays
    EXPECT_EQ(Bin(1, 5), std::complex<double>(0, 0));  // A is cleared up to element N + 1
    EXPECT_EQ(Bin(1, N + 2), std::complex<double>(9, 9));
}

TEST_F(SelectionTransform, PhaseIsReferredToTheDataStartUnlessShiftingIsOn) {
    ImpulseResponse1[305] = 1;  // four samples after the transform's first sample
    IrSelectionA = {300, 400, true, 0, 0};
    struct Case { bool shifting; int delay; };
    for (const Case c : {Case{true, 4}, Case{false, 304}}) {
        PhaseShiftSelections = c.shifting;
        ComputeSelectionSpectra(nullptr);
        for (int k : {2, 3, 100, 512}) {
            const std::complex<double> expected = std::polar(1.0, -2 * Pi * (k - 1) * c.delay / N);
            EXPECT_NEAR(std::abs(Bin(1, k) - expected), 0, 1e-9) << c.shifting << " element " << k;
        }
    }
}

TEST_F(SelectionTransform, WindowWeightsTheSelection) {
    for (int i = 0; i <= 40; ++i) ImpulseResponse1[i] = 1;
    IrSelectionA = {0, 40, true, 0, 0};
    CurrentWindowName = "Full-Hanning";  // 0 at both ends, 1 in the middle of 40
    ComputeSelectionSpectra(nullptr);
    const std::vector<double> a = TimeSignal(1);
    EXPECT_NEAR(a[19], 1.0, 1e-12);   // element 20
    EXPECT_NEAR(a[39], 0.0, 1e-12);   // element 40
    EXPECT_NEAR(a[9], 0.5, 1e-12);    // element 10: 0.5 - 0.5 cos(pi / 2)
}

}  // namespace
}  // namespace velquor::test
