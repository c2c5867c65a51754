#pragma once
// The simulated card's mixer as a mixer device, over the shared state of
// platform/SimulatedMixerState.h:
//   destination 0 "Master" (volume L/R, mute, treble, bass, meter)
//     sources "Wave" (volume L/R, mute, meter) and "Line" (mono volume, mute);
//   destination 1 "Capture" (volume L/R, a MUX of its sources, meter)
//     sources "Line" (volume L/R, meter) and "Microphone" (mono volume).
// Changes by any process reach `watch` through the state's change counter,
// which a timer looks at every few milliseconds.

#include <memory>

#include "companions/mixer/MixerDevice.h"


namespace velquor::mixer {

// nullptr when the shared state cannot be opened.
std::unique_ptr<MixerDevice> OpenSimulatedMixer();

}  // namespace velquor::mixer
