#pragma once
// A 1024-point FFT, mono at 48 kHz, Rectangular window, no corrections, no
// phase reference, no host: the plainest setting for analytic spectra.

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/spectra/SelectionSpectra.h"
#include "platform/MessageBox.h"
#include "platform/math/ComplexFFT.h"
#include "tests/support/HostDoubles.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class SpectraTest : public IsolatedEnvironment {
protected:
    static constexpr int Order = 10;
    static constexpr int N = 1 << Order;

    void SetUp() override {
        IsolatedEnvironment::SetUp();
        ResetSharedState();
        ResetSelectionSpectra();
        ClearHosts();
        OrdineFFT = Order;
        PcmInChannels = 1;
        PcmInSamplingFrequency = 48000;
        CurrentWindowName = "Rectangular";
        PhaseShiftSelections = true;
        AverageRepeat = false;
        Recording = false;
        SubModeAverage = 0;
        BlindedMode = false;
        InputEqFileSelect = false;
        FreqWeighting = false;
        MicCompensation = false;
        IrPeak1 = 0;
        IrPeakIndex1 = 0;
    }
    void TearDown() override {
        ClearHosts();
        IsolatedEnvironment::TearDown();
    }

    static std::complex<double> Bin(int bank, int element) {
        return {DataBank[bank][element].Re, DataBank[bank][element].Im};
    }
    // The time signal behind a bank's spectrum: element m (1..N) holds sample m - 1.
    static std::vector<double> TimeSignal(int bank) {
        std::vector<ComplexValue> copy(DataBank[bank].begin(), DataBank[bank].begin() + N + 1);
        InverseComplexFFT(copy.data(), Order);
        std::vector<double> samples;
        for (int m = 1; m <= N; ++m) samples.push_back(copy[m].Re);
        return samples;
    }
    static std::vector<std::string> Messages() { return ShownMessageTexts(); }
};

}  // namespace velquor::test
