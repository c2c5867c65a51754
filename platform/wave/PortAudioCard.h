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
// The output ring is filled before the stream starts, so the first device
// block already plays the signal. An output block that finds the ring short
// while queued data waits (underrun) and an input block that finds the ring
// full (overrun) are counted and reach the wave layer as data loss
// (waveOutGetDataLoss, waveInGetDataLoss); a stream that fails to start fails
// the wave call that started it (WAVERR_STARTFAILED). A running stream that
// stops by itself (its device or the JACK server went away) counts the input
// still queued as lost and returns those buffers filled with silence; a JACK
// stream in that state is never stopped or closed (PortAudio would wait ten
// minutes for the server), and the device list is then not read again.
//
// Threads: the PortAudio callback only copies between the device and two
// lock-free rings and counts frames and losses in atomics (no lock, no
// allocation, no Qt call). A pump thread moves the rings' contents from and
// to the queued headers and hands the loss counts over. Everything else runs
// on the GUI thread.

#include <string>

#include "platform/wave/WaveTypes.h"

namespace velquor {

// The devices PortAudio reports; PortAudio is initialised on first use.
// PortAudio fixes its device list when it is initialised: a rescan starts it
// afresh, and is skipped while a stream is open.
void RescanPortAudioDevices();
unsigned PortAudioOutputCount();
unsigned PortAudioInputCount();
// "<device> (<host API>)"; empty for an index out of range.
std::string PortAudioOutputName(unsigned index);
std::string PortAudioInputName(unsigned index);
int PortAudioOutputChannels(unsigned index);
int PortAudioInputChannels(unsigned index);
// PortAudio's version as a driver version: major in the high byte, minor in the low byte.
std::uint32_t PortAudioDriverVersion();
// PortAudio's reason for the last failed start of a stream; empty after a good one.
const std::string& PortAudioStartErrorText();

namespace testing_hooks {
// While held, the pump neither fills the output ring nor empties the input
// ring, as a thread stalled by the system would: the stream's output runs
// short (underruns) and its input ring fills (overruns).
void HoldPortAudioPump(bool hold);
// How often PortAudio was initialised to read its devices.
unsigned PortAudioScanCount();
}  // namespace testing_hooks

}  // namespace velquor
