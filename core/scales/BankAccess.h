#pragma once
// Bounded reads of the data banks for the scale arithmetic.

#include "core/shared/SharedTypes.h"

namespace velquor {

inline bool IsDataBank(int bank) { return bank >= 0 && bank < DataBankCount; }

// Element k of a bank; 0 + 0i for an element outside the bank, so that a
// frequency beyond the spectrum (a low rate with a wide plot range) reads no
// memory past it. The bank must be valid.
inline ComplexValue BankBin(int bank, int k) {
    if (k < 0 || k >= DataBankElements) return {};
    return DataBank[bank][k];
}

}  // namespace velquor
