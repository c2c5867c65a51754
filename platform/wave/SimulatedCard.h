#pragma once
// The simulated sound card: device 0 of the output and the input list.
//
// Its output runs through a device-under-test model (DeviceModels.h) into
// both inputs: input channel c receives output channel c, or the only output
// channel of a mono output, through its own copy of the model; channel 2 is
// scaled by RightGain so that the two are told apart. Noise, clipping at full
// scale and quantisation to the input format come after the model.
//
// Clocks: RealTime runs at the sample rate (for a user); Fast runs as fast as
// the queued buffers allow and never loses input (a test or a benchmark asks
// for it): it waits while recording has no room left, and while an open
// input has not started yet; Manual runs only inside Advance, on the
// caller's thread (virtual time for tests). The clock and the configuration take effect at the next
// open of a closed card.
//
// Faults for tests: fail one chosen wave call, stall the clock, drop
// completions of input buffers.
//
// Threads: every function here is called from the GUI (or test) thread.

#include <cstddef>

#include "platform/wave/DeviceModels.h"
#include "platform/wave/WaveCard.h"
#include "platform/wave/WaveTypes.h"

namespace velquor {

enum class SimulatedClock { RealTime, Fast, Manual };

namespace SimulatedCard {

constexpr const char* ProductName = "Simulated Sound Card";

void Configure(const SimulatedCardConfig& config);
SimulatedCardConfig Configuration();
// From the next open of a closed card, the channels' models come from
// `maker` instead of the configured model (noise, clipping and quantisation
// still come from the configuration); an empty maker returns to it. An open
// fails with MMSYSERR_ERROR when the maker gives no model.
void UseDeviceModels(DeviceModelMaker maker);
void SetClock(SimulatedClock clock);
SimulatedClock Clock();

// Manual clock: runs the card for `frames` frames; returns the frames run
// (0 while stalled, closed or on another clock).
std::size_t Advance(std::size_t frames);

// The next call of that kind and direction on the card returns `code`.
void FailNextCall(WaveCall call, WaveDirection dir, MMResult code);
// Every open of either side with this rate and sample width fails with
// WAVERR_BADFORMAT, as a card that lacks the format does.
void RefuseFormat(int sampleRate, int bits);
// While set, a side does not open while the other side is open
// (MMSYSERR_ALLOCATED), as a half-duplex card does.
void RefuseDuplex(bool refuse);
// While stalled the card's time stands still: no frame is played or recorded.
void Stall(bool stalled);
// The next `count` filled input buffers come back done but are never posted.
void DropInputCompletions(int count);
// Clears pending failures, refused formats and duplex, the stall and the drops.
void ClearFaults();

}  // namespace SimulatedCard

}  // namespace velquor
