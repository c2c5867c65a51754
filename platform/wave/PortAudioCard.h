#pragma once
// The real sound devices, through PortAudio: devices 1.. of the wave lists.
//
// One PortAudio stream carries whichever sides are open: an output and an
// input open together run as one full-duplex stream, so their clocks never
// drift apart. The stream is opened (or reopened with the new side) when a
// side opens, so an unsupported rate or device fails the open; it starts when
// the first buffer is queued or recording starts, and stops at the last close.
//
// Samples travel as 32-bit floats between PortAudio and the wave layer; the
// layer converts them from and to the wave format itself, so 16- and 24-bit
// data pass a float device path (JACK) bit-exactly.
//
// Threads: the PortAudio callback only copies between the device and two
// lock-free rings and counts frames (no lock, no allocation, no Qt call). A
// pump thread moves the rings' contents from and to the queued headers.
// Everything else runs on the GUI thread.

#include <string>

#include "platform/wave/WaveTypes.h"

namespace velquor {

// The devices PortAudio reports; PortAudio is initialised on first use.
unsigned PortAudioOutputCount();
unsigned PortAudioInputCount();
// "<device> (<host API>)"; empty for an index out of range.
std::string PortAudioOutputName(unsigned index);
std::string PortAudioInputName(unsigned index);
int PortAudioOutputChannels(unsigned index);
int PortAudioInputChannels(unsigned index);
// PortAudio's version as a driver version: major in the high byte, minor in the low byte.
std::uint32_t PortAudioDriverVersion();

}  // namespace velquor
