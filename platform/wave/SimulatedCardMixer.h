#pragma once
// The simulated card's mixer in its signal path (the state is
// platform/SimulatedMixerState.h, shared with the mixer program):
//   output channel c is scaled by Master and Wave (value / 65535 each, 0
//   when either is muted) before the device under test;
//   input channel c is silent unless "Line" is the selected recording
//   source, and scaled by Capture and Line;
//   the output peaks go to the Master and Wave meters, the input peaks to
//   the Capture and Line meters (0..32768).
// At the defaults (full volumes, unmuted, "Line") every gain is exactly 1 and
// the samples pass unchanged. Without a usable state the path is unity.
//
// Threads: open() on the GUI thread while the card's clock is stopped; the
// scale calls on the card's clock thread.

#include <cstddef>
#include <memory>

namespace velquor {

class SimulatedMixerState;

class SimulatedCardMixer {
public:
    SimulatedCardMixer();
    ~SimulatedCardMixer();
    void open();
    // The card stopped: its meters fall to 0 (a mixer program would show the last peaks for ever).
    void close();
    void scaleOutput(float* samples, std::size_t frames, int channels);
    void scaleInput(float* samples, std::size_t frames, int channels);

private:
    std::unique_ptr<SimulatedMixerState> state_;
};

}  // namespace velquor
