#pragma once
// Loading of the free-field reference impulse response of the measurement
// setup into FreeFieldIrData, described by FreeFieldIr.

#include <string>

namespace velquor {

// "<none>" or an empty name: nothing changes. A missing file clears the
// record and the samples. A name ending in neither "tim" nor "ire" (any
// case), or a file the reader refuses, clears the record and keeps the
// samples. A .tim (of any kind) or .ire file fills FreeFieldIrData from
// element 0, clears the rest of it, and sets the record: Points (channel 1
// of a stereo .ire), the file's rate, the selection (selection A of an .ire
// trailer; 0..Points for a .tim or an .ire without one) and the peak over
// 1..Points - 2. The current recording (ScopeData) is never touched. No
// message besides the readers' own.
void LoadFreeFieldReference(const std::string& FileName);

}  // namespace velquor
