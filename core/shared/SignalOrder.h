#pragma once
// Order of a test signal and the name of the weighting window in use.

#include <string>

namespace velquor {

constexpr int FirstNonMlsSignalType = 20;  // 20 sweep, 21 1 kHz sine, 22 custom
constexpr int CustomSignalType = 22;

constexpr int SignalTypeCount = 23;
// The display text of signal type t (the settings' "MLS Type" list and the
// time window's information box); empty outside 0..22.
const std::string& SignalTypeText(int signalType);

// log2 of the period length of signal type t (an MLS period is 2^n - 1 samples).
// Types 0..19 come from their tap sets; 20..22 from the input buffer length
// (PcmInBytesInBuffer, PcmInBits, PcmInChannels), limited to 2^14 unless the
// current custom signal is a WAV file, a square wave or a ramp.
int SignalOrderOfType(int signalType);
// The order that types 20..22 take from the input buffer length, before the
// 2^14 limit: the order of a WAV custom signal.
int InputBufferSignalOrder();

// Sets CurrentWindowName from the "WeighWind" shape and "WeighWindType"
// variant; an unknown pair leaves it unchanged.
void SetWeighWindowName(int weighWind, int weighWindType);

}  // namespace velquor
