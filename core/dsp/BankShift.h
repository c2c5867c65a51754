#pragma once
// Phase rotation and circular time shift of a data bank.
//
// Bank is 0..DataBankCount - 1 and Order 0..MaxFftOrder; anything else leaves
// every bank alone and returns false.

#include "platform/math/Extended.h"

namespace velquor {

// Multiplies bins 0..N/2 (elements 1..N/2 + 1) by e^(-2 pi i k Shift/N), a
// circular delay of Shift samples, and makes elements N/2 + 2..N the complex
// conjugate mirror of the lower half.
bool PhaseShiftBank(int Bank, int Order, int Shift);

// Circularly delays the time signal in elements 1..N by Shift samples, which
// may be fractional: forward transform, the rotation above, inverse transform.
// The caller reads the real parts.
bool TimeShiftBank(int Bank, int Order, Extended Shift);

}  // namespace velquor
