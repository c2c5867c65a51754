#pragma once
// The simulated sound card's settings: section "SimulatedCard" of the store.
//
// Keys (defaults in brackets): "Model" ("Loopback", "Loudspeaker",
// "ImpulseFile" or "Room", whose keys RoomDevice.h lists), "Gain" (1),
// "Latency" (0 samples), "NoiseLevel" (-100 dB of full scale, rms; -200 or
// below: no noise), "RightGain" (1: input channel 2 is channel 1 times this), for "Loudspeaker" "HighPass" (50 Hz),
// "LowPass" (12000 Hz), "Reflection" (0.3) and "ReflectionDelay" (240
// samples), and for "ImpulseFile" "ImpulseFile1" and "ImpulseFile2" (empty:
// that input channel is a loopback), the .wav or .ire files of the input
// channels' responses (ImpulseFileDevice.h); "Impedance" is the impedance
// jig with keys of its own (ImpedanceJigDevice.h). GUI thread only.

#include <array>
#include <string>

#include "platform/wave/DeviceModels.h"

namespace velquor {

// Reads the section (a missing key gets its default, written to the store).
SimulatedCardConfig ReadSimulatedCardSettings();
std::array<std::string, 2> ReadImpulseFileNames();
// Reads the section and hands it to the card for its next open; for
// "ImpulseFile" the files are loaded now, and one that does not load is
// reported and keeps the card from opening.
void ApplySimulatedCardSettings();

}  // namespace velquor
