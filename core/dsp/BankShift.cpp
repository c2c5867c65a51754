/*
 * Delays a signal by rotating the phases of its spectrum, in place in the shared DataBank.
 * PhaseShiftBank expects a bank that already holds a spectrum, while TimeShiftBank takes a time
 * signal and puts the same rotation between two transforms.
 */
#include "core/dsp/BankShift.h"

#include <cmath>

#include "core/shared/SharedTypes.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

namespace {

constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;

bool ValidBankAndOrder(int bank, int order) {
    return bank >= 0 && bank < DataBankCount && order >= 0 && order <= MaxFftOrder;
}

void RotateSpectrum(DataBankArray& d, int order, Extended shift) {
    const long n = 1L << order;
    for (long k = 0; k <= n / 2; ++k) {
        // k * shift is reduced by whole periods first, so that large bins keep their precision.
        const Extended turns = std::fmod(static_cast<Extended>(k) * shift, static_cast<Extended>(n)) / n;
        // With N = 8, Shift = 2 and k = 1, turns is 0.25 and theta -pi/2, so (1, 0) becomes (0,
        // -1).
        const Extended theta = -kTwoPi * turns;
        const Extended c = std::cos(theta), s = std::sin(theta);
        ComplexValue& v = d[k + 1];
        const Extended re = v.Re, im = v.Im;
        v.Re = static_cast<double>(re * c - im * s);
        v.Im = static_cast<double>(re * s + im * c);
    }
    // For N = 8 this writes elements 8, 7, 6 from 2, 3, 4; elements 1 and 5 have no partner.
    for (long k = 1; k < n / 2; ++k) d[n - k + 1] = {d[k + 1].Re, -d[k + 1].Im};
}

}  // namespace

bool PhaseShiftBank(int Bank, int Order, int Shift) {
    if (!ValidBankAndOrder(Bank, Order)) return false;
    RotateSpectrum(DataBank[Bank], Order, Shift);
    return true;
}

bool TimeShiftBank(int Bank, int Order, Extended Shift) {
    if (!ValidBankAndOrder(Bank, Order)) return false;
    DataBankArray& d = DataBank[Bank];
    ComplexFFT(d, Order);
    RotateSpectrum(d, Order, Shift);
    InverseComplexFFT(d, Order);
    return true;
}

}  // namespace velquor
