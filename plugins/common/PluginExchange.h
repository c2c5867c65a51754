#pragma once
// The plug-in side of the data exchange, the same in every plug-in: the two
// exchange banks and the copies between them and the host's block.
//
// A "Time" or "Scope" plug-in exchanges 80-bit values (TimeBank), a
// "Frequency" plug-in complex bins (FrequencyBank); element k of a bank is
// element k of the block. N is clamped to -1..262176 (the banks' last
// element), so a bad N never overruns a bank or the block.
// GUI thread only; the banks live in the library's globals.

#include <array>

#include "platform/math/Extended.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor::plugin {

constexpr int BankElements = VQ_TIME_BANK_LAST + 1;  // elements 0..262176

enum class DataKind { Time, Frequency };

extern std::array<std::array<Extended, BankElements>, 2> TimeBank;
extern std::array<std::array<VqComplexBin, BankElements>, 2> FrequencyBank;

int ClampExchangeCount(int n);

// Block -> bank Bank. Bank above 1: "ShareMainToPlugin: Illegal Bank call ERROR".
// Without a block the bank's elements 0..N are zeroed, as a fresh block would give.
void ShareMainToPlugin(DataKind kind, int n, int bank);
// Bank Bank -> block. Bank above 2: "SharePluginToMain: Illegal Bank call ERROR";
// bank 2 and negative banks copy nothing; without a block nothing is copied.
void SharePluginToMain(DataKind kind, int n, int bank);

// The band values of a plug-in without any: 9999 in third-octave bands 10..43
// and -9999 in octave bands 0..14; nothing else is written.
void WriteNoBandValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands);

}  // namespace velquor::plugin
