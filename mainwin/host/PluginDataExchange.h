#pragma once
// Data and parameters to and from a plug-in: the 52 parameters, the copies
// through the exchange block, a plug-in's action, its band values and the
// self-test of the exchange. Every copy into or out of the block is bounded
// by the block, the host array and the plug-in's largest bank. GUI thread only.

#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

void SendMainToPlugParam(const std::string& fileName, int slot);
// False only when the export failed (an exception came out of it).
bool PluginShareMainToPlugin(const std::string& fileName, int n, int bank);
bool PluginSharePluginToMain(const std::string& fileName, int n, int bank);

// Sends the sources of the plug-in's scheme, runs its ActionNow through the
// kept load and takes its banks back; a "Time" plug-in's action is followed
// by a new search of both responses' peak values (the indices stay) and a
// repaint of the time windows. An export that fails on the way ends the
// action there: the host's data stay as they were.
// Does nothing for a slot that is not open.
void RunPluginAction(const std::string& fileName, int slot);

// Band values of the plug-in into the host's rows: element 0 of a row of 44
// third-octave and of 17 octave values.
void PluginGetOctaveValues(const std::string& fileName, int slot, Extended* thirdOctaveBands, Extended* octaveBands);

// The exchange self-test on DataBank 4 with N = 262,144. An open plug-in's
// bank 0 is saved through the exchange first and given back afterwards.
bool TestPluginDataExchange(const std::string& fileName);

}  // namespace velquor
