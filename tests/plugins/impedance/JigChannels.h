#pragma once
// Probe channels of the impedance jig as the host hands them over: bank b
// holds the response of input b, samples 0..n.

#include <algorithm>
#include <complex>
#include <memory>

#include "core/engine/ImpedanceJigDevice.h"
#include "plugins/impedance/ImpedanceComputation.h"

namespace velquor::test {

constexpr int JigRate = 48000;
constexpr int JigPoints = 65535;  // the host's last element of an order-16 response

inline void FillJigChannels(ombrix::TimeBanks& banks, const ImpedanceJig& jig, int n = JigPoints) {
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<double> h = JigBranchResponse(jig, channel, JigRate);
        auto& bank = banks[channel];
        std::fill(bank.begin(), bank.end(), 0.0L);
        for (int i = 0; i <= n && i < static_cast<int>(h.size()); ++i) bank[i] = h[i];
    }
}

inline ImpedanceJig ResistorJig(double ohms) {
    ImpedanceJig jig;
    jig.ResistorLoad = true;
    jig.Resistor = ohms;
    return jig;
}

// Largest |Z - Zmodel| / |Zmodel| over the bins of fLow..fHigh.
inline double WorstRelativeError(const ombrix::Curve& curve, const ImpedanceJig& jig, int fftSize, double fLow,
                                 double fHigh) {
    const double df = static_cast<double>(JigRate) / fftSize;
    double worst = 0;
    for (int k = static_cast<int>(std::ceil(fLow / df)); k * df <= fHigh; ++k) {
        const std::complex<double> model = JigLoadImpedance(jig, k * df);
        const std::complex<double> z(curve[k].Re, curve[k].Im);
        worst = std::max(worst, std::abs(z - model) / std::abs(model));
    }
    return worst;
}

// The banks are 4 MB each: one copy per test program.
inline ombrix::TimeBanks& TestBanks() {
    static auto banks = std::make_unique<ombrix::TimeBanks>();
    return *banks;
}

}  // namespace velquor::test
