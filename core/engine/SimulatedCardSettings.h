#pragma once
// The simulated sound card's settings: section "SimulatedCard" of the store.
//
// Keys (defaults in brackets): "Model" ("Loopback" or "Loudspeaker"),
// "Gain" (1), "Latency" (0 samples), "NoiseLevel" (-100 dB of full scale,
// rms; -200 or below: no noise), "RightGain" (1: input channel 2 is channel
// 1 times this), and for "Loudspeaker" "HighPass" (50 Hz), "LowPass"
// (12000 Hz), "Reflection" (0.3) and "ReflectionDelay" (240 samples).
// GUI thread only.

#include "platform/wave/DeviceModels.h"

namespace velquor {

// Reads the section (a missing key gets its default, written to the store).
SimulatedCardConfig ReadSimulatedCardSettings();
// Reads the section and hands it to the card for its next open.
void ApplySimulatedCardSettings();

}  // namespace velquor
